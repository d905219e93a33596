#pragma once
// What the game-parameters answer is made of: parameters per country (with defaults), the
// shop catalogue and the server messages. Reads are cached for a short while, so the hot
// path does not touch the database; other server nodes see a change within that while.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "clock.h"
#include "database.h"
#include "migrations.h"

namespace brenvik::server {

// The seven game parameters, in the order of the answer.
const std::vector<std::string>& ParameterNames();
// The country code standing for "every country" in the parameter and message tables.
inline const std::string kAnyCountry = "*";

struct ShopItem {
    long long id = 0;
    std::string name, description, type, price, count, storeId;
    std::string image;       // picture file bytes
    std::string insertedAt;  // "yyyy-MM-dd HH:mm:ss" UTC
};

struct ServerMessage {
    long long id = 0;
    std::string type;  // "S", "L" or "P"
    std::string title, body;
    long long order = 0;
    std::string geo;  // a country code, or "*" for all
};

class ContentStore {
public:
    ContentStore(Database& db, Clock clock, int cacheMilliseconds)
        : db_(db), clock_(std::move(clock)), cacheFor_(cacheMilliseconds) {}
    static Migration Schema();

    // The defaults overlaid with the country's own values.
    std::map<std::string, long long> Parameters(const std::string& country);
    void SetParameter(const std::string& country, const std::string& name, long long value);
    // The vectors below are shared with the cache: hold the returned pointer in a local for as
    // long as the vector is read (never a range-for over *Foo(), whose temporary pointer is
    // gone before the loop body runs, and a refresh can then free the vector mid-loop).
    // [country, name, value] of every stored value.
    std::shared_ptr<const std::vector<std::tuple<std::string, std::string, long long>>> AllParameters();

    // Adds a row; an empty insertedAt means now. Returns the new id.
    long long AddShopItem(ShopItem item);
    // Rows inserted after `after` and before the current second (rows of the current second
    // could still be joined by another, which a client asking "after" it would then miss).
    std::vector<ShopItem> ShopItemsAfter(const std::string& after);
    std::shared_ptr<const std::vector<ShopItem>> ShopItems();

    long long AddMessage(ServerMessage m);
    std::vector<ServerMessage> MessagesFor(const std::string& country);
    std::shared_ptr<const std::vector<ServerMessage>> Messages();
    bool RemoveMessage(long long id);

    // Drops the cache (after a change made through this process).
    void Invalidate();

private:
    template <typename T>
    struct Cached {
        std::chrono::steady_clock::time_point at;
        std::shared_ptr<const T> value;
    };
    template <typename T, typename Load>
    std::shared_ptr<const T> Get(Cached<T>& slot, Load load);

    Database& db_;
    Clock clock_;
    std::chrono::milliseconds cacheFor_;
    std::mutex mutex_;
    unsigned long long generation_ = 0;  // counts Invalidate calls
    Cached<std::vector<ShopItem>> shop_;
    Cached<std::vector<ServerMessage>> messages_;
    Cached<std::vector<std::tuple<std::string, std::string, long long>>> parameters_;
};

}  // namespace brenvik::server
