#include "player_store.h"

#include "crypto.h"

namespace brenvik::server {

Migration PlayerStore::Schema() {
    return {"players",
            {R"(CREATE TABLE players (id TEXT PRIMARY KEY, created_at BIGINT NOT NULL,
                  created_day TEXT NOT NULL, last_seen BIGINT NOT NULL);
                CREATE INDEX players_created_day ON players (created_day);
                CREATE TABLE tokens (hash TEXT PRIMARY KEY, player_id TEXT NOT NULL,
                  expires_at BIGINT NOT NULL);
                CREATE INDEX tokens_player ON tokens (player_id);
                CREATE TABLE sign_ins (id {id}, player_id TEXT NOT NULL, day TEXT NOT NULL);
                CREATE INDEX sign_ins_day ON sign_ins (day);
                CREATE TABLE progress (player_id TEXT PRIMARY KEY, coins BIGINT NOT NULL,
                  level_number BIGINT NOT NULL, level TEXT NOT NULL, updated_at BIGINT NOT NULL))",
             // Expired tokens are swept by expiry, not per player.
             R"(DROP INDEX tokens_player;
                CREATE INDEX tokens_expiry ON tokens (expires_at))",
             // The position as one ordered number, so that a save behind the stored one can
             // be refused in the upsert itself; -1 until BackfillLevelKeys has read the text.
             R"(ALTER TABLE progress ADD COLUMN level_key BIGINT NOT NULL DEFAULT -1)",
             // A sign-in keeps only the player's newest few tokens.
             R"(CREATE INDEX tokens_player_expiry ON tokens (player_id, expires_at))"}};
}

long long PlayerStore::LevelKey(const std::string& level) {
    long long parts[3] = {0, 0, 0};
    int n = 0;
    long long value = 0;
    bool digits = false;
    for (size_t i = 0; i <= level.size(); ++i) {
        if (i == level.size() || level[i] == ',') {
            if (!digits || n == 3) return 0;
            parts[n++] = value;
            value = 0;
            digits = false;
        } else if (level[i] >= '0' && level[i] <= '9' && value < (1 << 21)) {
            value = value * 10 + (level[i] - '0');
            digits = true;
        } else {
            return 0;
        }
    }
    if (n != 3 || parts[0] >= (1 << 20) || parts[1] >= (1 << 21) || parts[2] >= (1 << 21)) return 0;
    return (parts[0] << 42) | (parts[1] << 21) | parts[2];
}

void PlayerStore::BackfillLevelKeys() {
    for (const Row& row : db_.Query("SELECT player_id, level FROM progress WHERE level_key < 0", {}))
        db_.Query("UPDATE progress SET level_key = ? WHERE player_id = ? AND level_key < 0",
                  {LevelKey(row.Text(1)), row.Text(0)});
}

std::string PlayerStore::SignIn(const std::string& playerId, long long ttlSeconds, int liveTokens) {
    const long long now = clock_();
    std::string token = HexEncode(RandomBytes(16));
    const std::string day = UtcDay(now), hash = Sha256Hex(token);
    // The player's tokens beyond the newest liveTokens - 1 go before the new one is added.
    const long long keep = liveTokens > 1 ? liveTokens - 1 : 0;
    const char* dropOld =
        "DELETE FROM tokens WHERE player_id = ? AND hash NOT IN "
        "(SELECT hash FROM tokens WHERE player_id = ? ORDER BY expires_at DESC LIMIT ?)";
    if (db_.dialect() == Dialect::Postgres) {
        // One statement, so one round trip instead of six (begin, four changes, commit):
        // PostgreSQL runs the changes of a WITH as one atomic statement, each seeing the
        // tokens as they were before it (so the delete never meets the new token).
        db_.Query(
            std::string("WITH d AS (") + dropOld + " RETURNING hash), "
            "p AS (INSERT INTO players (id, created_at, created_day, last_seen) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (id) DO UPDATE SET last_seen = excluded.last_seen RETURNING id), "
            "t AS (INSERT INTO tokens (hash, player_id, expires_at) VALUES (?, ?, ?) RETURNING hash) "
            "INSERT INTO sign_ins (player_id, day) VALUES (?, ?)",
            {playerId, playerId, keep, playerId, now, day, now, hash, playerId, now + ttlSeconds, playerId, day});
        return token;
    }
    db_.Transact([&](Session& s) {
        s.Query(dropOld, {playerId, playerId, keep});
        s.Query(
            "INSERT INTO players (id, created_at, created_day, last_seen) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (id) DO UPDATE SET last_seen = excluded.last_seen",
            {playerId, now, day, now});
        s.Query("INSERT INTO tokens (hash, player_id, expires_at) VALUES (?, ?, ?)", {hash, playerId, now + ttlSeconds});
        s.Query("INSERT INTO sign_ins (player_id, day) VALUES (?, ?)", {playerId, day});
    });
    return token;
}

std::optional<Progress> PlayerStore::SaveProgressFor(const std::string& token, const Progress& p) {
    if (token.empty()) return std::nullopt;
    const long long now = clock_();
    // The token look-up and the upsert in one statement: one round trip, and no save for a
    // token that expires between the two. A position behind the stored one changes nothing
    // (coins included: they belong to the row that is kept); the same position takes the
    // newer coins.
    Rows r = db_.Query(
        "INSERT INTO progress (player_id, coins, level_number, level, updated_at, level_key) "
        "SELECT player_id, ?, ?, ?, ?, ? FROM tokens WHERE hash = ? AND expires_at > ? "
        "ON CONFLICT (player_id) DO UPDATE SET coins = excluded.coins, "
        "level_number = excluded.level_number, level = excluded.level, "
        "updated_at = excluded.updated_at, level_key = excluded.level_key "
        "WHERE excluded.level_key >= progress.level_key RETURNING player_id",
        {p.coins, p.levelNumber, p.level, now, LevelKey(p.level), Sha256Hex(token), now});
    if (!r.empty()) return Progress{r[0].Text(0), p.coins, p.levelNumber, p.level};
    // Either the token is not accepted or the stored row is further: then that row is kept.
    return ProgressFor(token);
}

std::optional<Progress> PlayerStore::ProgressFor(const std::string& token) {
    if (token.empty()) return std::nullopt;
    Rows r = db_.Query(
        "SELECT t.player_id, g.coins, g.level_number, g.level FROM tokens t "
        "LEFT JOIN progress g ON g.player_id = t.player_id WHERE t.hash = ? AND t.expires_at > ?",
        {Sha256Hex(token), clock_()});
    if (r.empty()) return std::nullopt;
    // The left join keeps the row of a live token whose player has saved nothing. As coins is NOT
    // NULL in the table, a null here can only mean that there is no progress row, and the defaults
    // of Progress stand in.
    if (!r[0].cells[1]) return Progress{r[0].Text(0)};
    return Progress{r[0].Text(0), r[0].Int(1), r[0].Int(2), r[0].Text(3)};
}

long long PlayerStore::DeleteExpiredTokens() {
    // RETURNING gives one row per deleted token, so the number of rows is the count.
    return static_cast<long long>(
        db_.Query("DELETE FROM tokens WHERE expires_at <= ? RETURNING player_id", {clock_()}).size());
}

// Most recently seen first; the id breaks ties so that equal times keep a stable order.
std::vector<PlayerSummary> PlayerStore::List(int limit) {
    Rows r = db_.Query(
        "SELECT p.id, p.created_at, p.last_seen, g.coins, g.level_number, g.level "
        "FROM players p LEFT JOIN progress g ON g.player_id = p.id "
        "ORDER BY p.last_seen DESC, p.id LIMIT ?",
        {limit});
    std::vector<PlayerSummary> out;
    for (const Row& row : r) {
        PlayerSummary s{row.Text(0), row.Int(1), row.Int(2), std::nullopt};
        if (row.cells[3]) s.progress = Progress{row.Text(0), row.Int(3), row.Int(4), row.Text(5)};
        out.push_back(std::move(s));
    }
    return out;
}

namespace {
// The sql must take the first day as its one parameter and select a day and a count. Days without
// rows are absent from the result; DailyBarChart fills them with zeros.
std::vector<std::pair<std::string, long long>> PerDay(Database& db, const std::string& sql,
                                                      const std::string& since) {
    std::vector<std::pair<std::string, long long>> out;
    for (const Row& row : db.Query(sql, {since})) out.emplace_back(row.Text(0), row.Int(1));
    return out;
}
}  // namespace

// Today counts as one of the days: for 7, the first day is 6 * 86400 seconds back. Comparing days
// as text works because "yyyy-MM-dd" sorts in date order.
std::vector<std::pair<std::string, long long>> PlayerStore::NewPlayersPerDay(int days) {
    return PerDay(db_,
                  "SELECT created_day, COUNT(*) FROM players WHERE created_day >= ? "
                  "GROUP BY created_day ORDER BY created_day",
                  UtcDay(clock_() - static_cast<long long>(days - 1) * 86400));
}

std::vector<std::pair<std::string, long long>> PlayerStore::SignInsPerDay(int days) {
    return PerDay(db_,
                  "SELECT day, COUNT(*) FROM sign_ins WHERE day >= ? GROUP BY day ORDER BY day",
                  UtcDay(clock_() - static_cast<long long>(days - 1) * 86400));
}

}  // namespace brenvik::server
