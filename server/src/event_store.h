#pragma once
// Analytics events as the game sends them, one row each, append only.
#include <string>
#include <vector>

#include "clock.h"
#include "database.h"
#include "migrations.h"

namespace brenvik::server {

struct Event {
    long long id = 0, at = 0;
    std::string geo, uid, oflid, ename, eval, network;
};

class EventStore {
public:
    EventStore(Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {}
    static Migration Schema();

    void Add(const Event& e);  // at = now
    // Newest first; name "" for every name.
    std::vector<Event> Latest(int limit, const std::string& name);
    // [day, count] of one event name per day, oldest first.
    std::vector<std::pair<std::string, long long>> PerDay(const std::string& name, int days);
    // [name, count] over the last days, most frequent first.
    std::vector<std::pair<std::string, long long>> ByName(int days);

private:
    Database& db_;
    Clock clock_;
};

}  // namespace brenvik::server
