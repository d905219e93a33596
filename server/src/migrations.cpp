/*
 * Brings each feature's tables up to date at start. Under the migration lock, RunMigrations reads
 * how many of a feature's steps are done, then runs the rest in order, with Statements splitting
 * each step's text so that one statement is sent at a time.
 */
#include "migrations.h"

namespace brenvik::server {

namespace {
// Cuts at every semicolon, quoted or not, so a step must not hold one inside a literal. Blank
// pieces are dropped: "a;;b; " gives "a" and "b".
std::vector<std::string> Statements(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string s = text.substr(start, end - start);
        if (s.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(s);
        start = end + 1;
    }
    return out;
}
}  // namespace

bool RunMigrations(Database& db, const std::vector<Migration>& migrations) {
    bool fresh = true;
    db.WithMigrationLock([&] {
        db.Query(
            "CREATE TABLE IF NOT EXISTS schema_versions (feature TEXT PRIMARY KEY, "
            "version BIGINT NOT NULL)");
        for (const Migration& m : migrations) {
            Rows r = db.Query("SELECT version FROM schema_versions WHERE feature = ?", {m.feature});
            size_t done = r.empty() ? 0 : static_cast<size_t>(r[0].Int(0));
            if (done > 0) fresh = false;
            // With a stored count of 1 and two steps, just index 1 runs and 2 is stored. The count
            // is written in the step's own transaction, so a step that fails is not counted as
            // done.
            for (size_t i = done; i < m.steps.size(); ++i) {
                db.Transact([&](Session& s) {
                    for (const std::string& statement : Statements(db.Schema(m.steps[i])))
                        s.Query(statement);
                    s.Query(
                        "INSERT INTO schema_versions (feature, version) VALUES (?, ?) "
                        "ON CONFLICT (feature) DO UPDATE SET version = excluded.version",
                        {m.feature, static_cast<long long>(i + 1)});
                });
            }
        }
    });
    return fresh;
}

}  // namespace brenvik::server
