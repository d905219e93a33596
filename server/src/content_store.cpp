#include "content_store.h"

#include <tuple>

namespace brenvik::server {

const std::vector<std::string>& ParameterNames() {
    static const std::vector<std::string> names = {"hintCoins", "adCoins",  "multLtrHintCoins",
                                                   "wordHintCoins", "oneTimeRew", "dailyRew",
                                                   "adFreq"};
    return names;
}

// The primary key on country and name is what SetParameter's ON CONFLICT clause relies on.
Migration ContentStore::Schema() {
    return {"content",
            {R"(CREATE TABLE parameters (country TEXT NOT NULL, name TEXT NOT NULL,
                  value BIGINT NOT NULL, PRIMARY KEY (country, name));
                INSERT INTO parameters (country, name, value) VALUES
                  ('*', 'hintCoins', 50), ('*', 'adCoins', 25), ('*', 'multLtrHintCoins', 100),
                  ('*', 'wordHintCoins', 75), ('*', 'oneTimeRew', 100), ('*', 'dailyRew', 25),
                  ('*', 'adFreq', 3);
                CREATE TABLE shop_items (id {id}, name TEXT NOT NULL, description TEXT NOT NULL,
                  type TEXT NOT NULL, price TEXT NOT NULL, count TEXT NOT NULL,
                  store_id TEXT NOT NULL, image {blob} NOT NULL, inserted_at TEXT NOT NULL);
                CREATE INDEX shop_items_inserted ON shop_items (inserted_at);
                CREATE TABLE messages (id {id}, type TEXT NOT NULL, title TEXT NOT NULL,
                  body TEXT NOT NULL, ord BIGINT NOT NULL, geo TEXT NOT NULL))"}};
}

// The slot is replaced, never changed in place: a reader keeps the vector it was handed alive
// through its own shared_ptr however often the slot is refreshed meanwhile. A load that began
// before an Invalidate may read the rows from before the change; it is handed to its caller
// but not kept, so the next read after a change always sees it.
template <typename T, typename Load>
std::shared_ptr<const T> ContentStore::Get(Cached<T>& slot, Load load) {
    auto now = std::chrono::steady_clock::now();
    unsigned long long generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (slot.value && now - slot.at < cacheFor_) return slot.value;
        generation = generation_;
    }
    auto fresh = std::make_shared<const T>(load());
    std::lock_guard lock(mutex_);
    if (generation == generation_) {
        slot.value = fresh;
        slot.at = now;
    }
    return fresh;
}

void ContentStore::Invalidate() {
    std::lock_guard lock(mutex_);
    ++generation_;
    shop_.value.reset();
    messages_.value.reset();
    parameters_.value.reset();
}

std::shared_ptr<const std::vector<std::tuple<std::string, std::string, long long>>>
ContentStore::AllParameters() {
    return Get(parameters_, [&] {
        std::vector<std::tuple<std::string, std::string, long long>> out;
        for (const Row& r :
             db_.Query("SELECT country, name, value FROM parameters ORDER BY country, name"))
            out.emplace_back(r.Text(0), r.Text(1), r.Int(2));
        return out;
    });
}

std::map<std::string, long long> ContentStore::Parameters(const std::string& country) {
    std::map<std::string, long long> out;
    // Three layers, later ones overwriting earlier: 0, the any-country row, the country's own row.
    // With adCoins 25 for any country and 40 for the asked one, the result is 40. Two passes are
    // needed since rows come sorted by country, not by precedence.
    for (const auto& name : ParameterNames()) out[name] = 0;
    auto all = AllParameters();
    for (const auto& [c, name, value] : *all)
        if (c == kAnyCountry) out[name] = value;
    for (const auto& [c, name, value] : *all)
        if (c == country && country != kAnyCountry) out[name] = value;
    return out;
}

void ContentStore::SetParameter(const std::string& country, const std::string& name,
                                long long value) {
    db_.Query(
        "INSERT INTO parameters (country, name, value) VALUES (?, ?, ?) "
        "ON CONFLICT (country, name) DO UPDATE SET value = excluded.value",
        {country, name, value});
    Invalidate();
}

long long ContentStore::AddShopItem(ShopItem item) {
    if (item.insertedAt.empty()) item.insertedAt = UtcDateTime(clock_());
    Rows r = db_.Query(
        "INSERT INTO shop_items (name, description, type, price, count, store_id, image, "
        "inserted_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
        {item.name, item.description, item.type, item.price, item.count, item.storeId,
         Value::Blob(item.image), item.insertedAt});
    Invalidate();
    return r.empty() ? 0 : r[0].Int(0);
}

std::shared_ptr<const std::vector<ShopItem>> ContentStore::ShopItems() {
    return Get(shop_, [&] {
        std::vector<ShopItem> out;
        // Column order must match ShopItem's field order, because the item is built by position.
        for (const Row& r : db_.Query(
                 "SELECT id, name, description, type, price, count, store_id, image, inserted_at "
                 "FROM shop_items ORDER BY inserted_at, id"))
            out.push_back({r.Int(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5),
                           r.Text(6), r.Text(7), r.Text(8)});
        return out;
    });
}

std::vector<ShopItem> ContentStore::ShopItemsAfter(const std::string& after) {
    const std::string current = UtcDateTime(clock_());
    std::vector<ShopItem> out;
    const auto all = ShopItems();  // held for the loop: a refresh may replace the cache slot
    for (const ShopItem& item : *all)
        if (item.insertedAt > after && item.insertedAt < current) out.push_back(item);
    return out;
}

// Ignores m.id and returns the database's new one; an empty geo is stored as kAnyCountry.
long long ContentStore::AddMessage(ServerMessage m) {
    Rows r = db_.Query(
        "INSERT INTO messages (type, title, body, ord, geo) VALUES (?, ?, ?, ?, ?) RETURNING id",
        {m.type, m.title, m.body, m.order, m.geo.empty() ? kAnyCountry : m.geo});
    Invalidate();
    return r.empty() ? 0 : r[0].Int(0);
}

std::shared_ptr<const std::vector<ServerMessage>> ContentStore::Messages() {
    return Get(messages_, [&] {
        std::vector<ServerMessage> out;
        for (const Row& r :
             db_.Query("SELECT id, type, title, body, ord, geo FROM messages ORDER BY ord, id"))
            out.push_back({r.Int(0), r.Text(1), r.Text(2), r.Text(3), r.Int(4), r.Text(5)});
        return out;
    });
}

std::vector<ServerMessage> ContentStore::MessagesFor(const std::string& country) {
    std::vector<ServerMessage> out;
    const auto all = Messages();  // held for the loop: a refresh may replace the cache slot
    for (const ServerMessage& m : *all)
        if (m.geo == kAnyCountry || m.geo == country) out.push_back(m);
    return out;
}

bool ContentStore::RemoveMessage(long long id) {
    // RETURNING gives a row just when something was deleted, so an unknown id yields false.
    Rows r = db_.Query("DELETE FROM messages WHERE id = ? RETURNING id", {id});
    Invalidate();
    return !r.empty();
}

}  // namespace brenvik::server
