/*
 * Stores analytics events as rows stamped with the server's clock and reads them back as a list or
 * as counts. Add writes both the time and its UTC day, so that PerDay and ByName can filter and
 * group on the day column without date functions, which differ between the SQL dialects. The day
 * texts are compared as strings, so UtcDay's form must sort in date order.
 */
#include "event_store.h"

namespace brenvik::server {

Migration EventStore::Schema() {
    return {"events",
            {R"(CREATE TABLE events (id {id}, at BIGINT NOT NULL, day TEXT NOT NULL,
                  geo TEXT NOT NULL, uid TEXT NOT NULL, oflid TEXT NOT NULL, ename TEXT NOT NULL,
                  eval TEXT NOT NULL, network TEXT NOT NULL);
                CREATE INDEX events_day_name ON events (day, ename))"}};
}

void EventStore::Add(const Event& e) {
    // One clock reading serves both columns; two could fall on either side of midnight and
    // disagree. The id and at of the passed event are ignored.
    const long long now = clock_();
    db_.Query(
        "INSERT INTO events (at, day, geo, uid, oflid, ename, eval, network) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {now, UtcDay(now), e.geo, e.uid, e.oflid, e.ename, e.eval, e.network});
}

std::vector<Event> EventStore::Latest(int limit, const std::string& name) {
    // An empty name makes the first half of the condition true for each row. Ordering by id also
    // separates events of the same second. The selected columns must keep the field order of
    // Event, which is filled by position.
    Rows rows = db_.Query(
        "SELECT id, at, geo, uid, oflid, ename, eval, network FROM events "
        "WHERE (? = '' OR ename = ?) ORDER BY id DESC LIMIT ?",
        {name, name, limit});
    std::vector<Event> out;
    for (const Row& r : rows)
        out.push_back({r.Int(0), r.Int(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5), r.Text(6),
                       r.Text(7)});
    return out;
}

std::vector<std::pair<std::string, long long>> EventStore::PerDay(const std::string& name,
                                                                  int days) {
    std::vector<std::pair<std::string, long long>> out;
    // Today counts as one of the days, so 7 goes back 6 * 86400 seconds. The widening comes before
    // the multiplication, which would overflow an int for large values. A day without events has
    // no entry in the result.
    for (const Row& r : db_.Query(
             "SELECT day, COUNT(*) FROM events WHERE ename = ? AND day >= ? GROUP BY day "
             "ORDER BY day",
             {name, UtcDay(clock_() - static_cast<long long>(days - 1) * 86400)}))
        out.emplace_back(r.Text(0), r.Int(1));
    return out;
}

std::vector<std::pair<std::string, long long>> EventStore::ByName(int days) {
    std::vector<std::pair<std::string, long long>> out;
    for (const Row& r : db_.Query(
             "SELECT ename, COUNT(*) AS n FROM events WHERE day >= ? GROUP BY ename "
             "ORDER BY n DESC, ename",
             {UtcDay(clock_() - static_cast<long long>(days - 1) * 86400)}))
        out.emplace_back(r.Text(0), r.Int(1));
    return out;
}

}  // namespace brenvik::server
