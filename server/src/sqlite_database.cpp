#include "sqlite_database.h"

namespace brenvik::server {

class SqliteDatabase::LockedSession : public Session {
public:
    explicit LockedSession(SqliteDatabase& db) : db_(db) {}
    Rows Query(std::string_view sql, const Params& params) override { return db_.Run(sql, params); }

private:
    SqliteDatabase& db_;
};

SqliteDatabase::SqliteDatabase(const std::string& path, const std::string& synchronous) {
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec(synchronous == "FULL" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
}

SqliteDatabase::~SqliteDatabase() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void SqliteDatabase::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(std::string(sql) + ": " + message);
    }
}

Rows SqliteDatabase::Run(std::string_view sql, const Params& params) {
    auto found = statements_.find(sql);
    sqlite3_stmt* stmt = nullptr;
    if (found != statements_.end()) {
        stmt = found->second;
    } else {
        if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
            SQLITE_OK)
            throw DatabaseError(std::string(sql) + ": " + sqlite3_errmsg(db_));
        statements_.emplace(std::string(sql), stmt);
    }
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{stmt};
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt))
        throw DatabaseError(std::string(sql) + ": wrong number of parameters");
    for (size_t i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        int at = static_cast<int>(i + 1), rc = SQLITE_OK;
        switch (v.kind) {
            case Value::Kind::Null: rc = sqlite3_bind_null(stmt, at); break;
            case Value::Kind::Int: rc = sqlite3_bind_int64(stmt, at, v.integer); break;
            case Value::Kind::Text:
                rc = sqlite3_bind_text(stmt, at, v.text.data(), static_cast<int>(v.text.size()),
                                       SQLITE_TRANSIENT);
                break;
            case Value::Kind::Blob:
                rc = sqlite3_bind_blob(stmt, at, v.text.data(), static_cast<int>(v.text.size()),
                                       SQLITE_TRANSIENT);
                break;
        }
        if (rc != SQLITE_OK) throw DatabaseError(std::string(sql) + ": " + sqlite3_errmsg(db_));
    }
    Rows rows;
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw DatabaseError(std::string(sql) + ": " + sqlite3_errmsg(db_));
        Row row;
        int n = sqlite3_column_count(stmt);
        row.cells.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                row.cells.emplace_back(std::nullopt);
                continue;
            }
            const void* data = sqlite3_column_blob(stmt, c);
            int size = sqlite3_column_bytes(stmt, c);
            row.cells.emplace_back(std::string(static_cast<const char*>(data),
                                               static_cast<size_t>(size)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Rows SqliteDatabase::Query(std::string_view sql, const Params& params) {
    std::lock_guard lock(mutex_);
    return Run(sql, params);
}

void SqliteDatabase::Transact(const std::function<void(Session&)>& work) {
    std::lock_guard lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
        LockedSession session(*this);
        work(session);
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    Exec("COMMIT");
}

void SqliteDatabase::WithMigrationLock(const std::function<void()>& work) {
    // Migrations run inside BEGIN IMMEDIATE transactions, which already exclude other
    // processes writing the same file.
    std::lock_guard lock(mutex_);
    work();
}

}  // namespace brenvik::server
