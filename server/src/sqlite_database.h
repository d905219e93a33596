#pragma once
// SQLite back end: one connection behind a lock (faster here than one per thread), WAL
// journal, prepared statements cached by their text.
#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>

#include "database.h"

namespace brenvik::server {

class SqliteDatabase : public Database {
public:
    // synchronous: "NORMAL" (a process crash loses nothing; a power cut may lose the last
    // commits) or "FULL".
    SqliteDatabase(const std::string& path, const std::string& synchronous);
    ~SqliteDatabase() override;

    Dialect dialect() const override { return Dialect::Sqlite; }
    Rows Query(std::string_view sql, const Params& params) override;
    void Transact(const std::function<void(Session&)>& work) override;
    void WithMigrationLock(const std::function<void()>& work) override;

private:
    class LockedSession;
    Rows Run(std::string_view sql, const Params& params);  // caller holds mutex_
    void Exec(const char* sql);

    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace brenvik::server
