/*
 * Keeps house ads, the events they cause and the fill rate in three database tables. Add checks a
 * creative before storing it, Pick draws one by weight, and Record stores an event only if it
 * suits an existing creative. Figures and PerDay count those event rows when asked, so no running
 * totals need keeping in step. Times come from clock_ as whole seconds, which the per-day grouping
 * relies on.
 */
#include "ad_store.h"

#include <stdexcept>

namespace brenvik::server {

Migration AdStore::Schema() {
    // The index on kind serves Pick's filter; the one on creative_id and event serves the join in
    // Figures.
    return {"ads",
            {R"(CREATE TABLE ad_creatives (id {id}, kind TEXT NOT NULL, caption TEXT NOT NULL,
                  target_url TEXT NOT NULL, picture {blob} NOT NULL, weight BIGINT NOT NULL,
                  created_at BIGINT NOT NULL);
                CREATE INDEX ad_creatives_kind ON ad_creatives (kind);
                CREATE TABLE ad_events (id {id}, creative_id BIGINT NOT NULL, event TEXT NOT NULL,
                  device TEXT NOT NULL, geo TEXT NOT NULL, at BIGINT NOT NULL);
                CREATE INDEX ad_events_creative ON ad_events (creative_id, event);
                CREATE TABLE ad_settings (name TEXT PRIMARY KEY, value TEXT NOT NULL))"}};
}

bool AdStore::IsKind(const std::string& kind) {
    return kind == "banner" || kind == "interstitial" || kind == "reward";
}

bool AdStore::IsEvent(const std::string& event) {
    return event == "impression" || event == "click" || event == "reward";
}

long long AdStore::Add(const std::string& kind, const std::string& caption, const std::string& targetUrl,
                       const std::string& picturePng, long long weight) {
    if (!IsKind(kind)) throw std::runtime_error("kind must be banner, interstitial or reward, not \"" + kind + "\"");
    if (weight < 1) throw std::runtime_error("weight must be 1 or more");
    // Compares just the eight-byte PNG signature; the image itself is not decoded. The size test
    // comes first, so shorter input is refused outright.
    if (picturePng.size() < 8 || picturePng.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        throw std::runtime_error("the picture must be a PNG file");
    Rows r = db_.Query(
        "INSERT INTO ad_creatives (kind, caption, target_url, picture, weight, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
        {kind, caption, targetUrl, Value::Blob(picturePng), weight, clock_()});
    return r.empty() ? 0 : r[0].Int(0);
}

std::vector<AdCreative> AdStore::List() {
    std::vector<AdCreative> out;
    for (const Row& r : db_.Query("SELECT id, kind, caption, target_url, weight, LENGTH(picture) FROM ad_creatives "
                                  "ORDER BY id"))
        out.push_back({r.Int(0), r.Text(1), r.Text(2), r.Text(3), r.Int(4), r.Int(5)});
    return out;
}

// Takes a draw from 0 to 1 and walks the rows in id order, subtracting weights until the point
// falls below zero. With weights 2, 1 and 1, a draw of 0.6 gives 2.4, then 0.4, then -0.6, so the
// second creative wins. The last row also catches a point left at zero or above, as with a draw of
// 1.0.
std::optional<AdCreative> AdStore::Pick(const std::string& kind, double draw) {
    Rows rows = db_.Query("SELECT id, kind, caption, target_url, weight FROM ad_creatives WHERE kind = ? ORDER BY id",
                          {kind});
    long long total = 0;
    for (const Row& r : rows) total += r.Int(4);
    if (total <= 0) return std::nullopt;
    double point = draw * static_cast<double>(total);
    for (const Row& r : rows) {
        point -= static_cast<double>(r.Int(4));
        if (point < 0 || &r == &rows.back()) return AdCreative{r.Int(0), r.Text(1), r.Text(2), r.Text(3), r.Int(4)};
    }
    return std::nullopt;
}

std::optional<std::string> AdStore::Picture(long long id) {
    Rows r = db_.Query("SELECT picture FROM ad_creatives WHERE id = ?", {id});
    if (r.empty()) return std::nullopt;
    return r[0].Text(0);
}

bool AdStore::Record(long long creativeId, const std::string& event, const std::string& device,
                     const std::string& geo) {
    Rows r = db_.Query("SELECT kind FROM ad_creatives WHERE id = ?", {creativeId});
    if (r.empty() || !IsEvent(event)) return false;
    // A reward counts only on a reward creative, while impressions and clicks suit each kind.
    if (event == "reward" && r[0].Text(0) != "reward") return false;
    db_.Query("INSERT INTO ad_events (creative_id, event, device, geo, at) VALUES (?, ?, ?, ?, ?)",
              {creativeId, event, device, geo, clock_()});
    return true;
}

std::vector<AdFigures> AdStore::Figures() {
    std::vector<AdFigures> out;
    // The left join keeps creatives without events: their event is null, each CASE yields 0, and
    // they show zeros instead of vanishing.
    for (const Row& r : db_.Query(
             "SELECT c.id, c.kind, c.caption, "
             "SUM(CASE WHEN e.event = 'impression' THEN 1 ELSE 0 END), "
             "SUM(CASE WHEN e.event = 'click' THEN 1 ELSE 0 END), "
             "SUM(CASE WHEN e.event = 'reward' THEN 1 ELSE 0 END) "
             "FROM ad_creatives c LEFT JOIN ad_events e ON e.creative_id = c.id "
             "GROUP BY c.id, c.kind, c.caption ORDER BY c.id"))
        out.push_back({r.Int(0), r.Text(1), r.Text(2), r.Int(3), r.Int(4), r.Int(5)});
    return out;
}

std::vector<std::pair<std::string, long long>> AdStore::PerDay(const std::string& event, int days) {
    // Days are whole UTC days since 1970, and today is one of them. If today is day 20000 and days
    // is 7, the first is 19994. Days without events get no entry in the result.
    const long long firstDay = clock_() / 86400 - (days - 1);
    std::vector<std::pair<std::string, long long>> out;
    for (const Row& r : db_.Query("SELECT at / 86400, COUNT(*) FROM ad_events WHERE event = ? AND at >= ? "
                                  "GROUP BY at / 86400 ORDER BY at / 86400",
                                  {event, firstDay * 86400}))
        out.emplace_back(UtcDay(r.Int(0) * 86400), r.Int(1));
    return out;
}

double AdStore::FillRate() {
    Rows r = db_.Query("SELECT value FROM ad_settings WHERE name = 'fill_rate'");
    if (r.empty()) return 1.0;
    try {
        return std::stod(r[0].Text(0));
    } catch (const std::exception&) {
        // An unreadable value counts as no setting at all, so ads are always offered.
        return 1.0;
    }
}

void AdStore::SetFillRate(double rate) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(rate >= 0 && rate <= 1)) throw std::runtime_error("the fill rate is a number from 0 to 1");
    // The name is the primary key, so a later rate replaces the earlier one. to_string keeps six
    // decimals: 0.25 is stored as "0.250000".
    db_.Query("INSERT INTO ad_settings (name, value) VALUES ('fill_rate', ?) "
              "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
              {std::to_string(rate)});
}

}  // namespace brenvik::server
