#include "sqlite_database.h"

namespace brenvik::server {

struct SqliteDatabase::Connection {
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements;

    Connection(const std::string& path, int flags) {
        int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close(db);
            throw DatabaseError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db, 5000);
    }
    ~Connection() {
        for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw DatabaseError(std::string(sql) + ": " + message);
        }
    }

    Rows Run(std::string_view sql, const Params& params) {
        auto found = statements.find(sql);
        sqlite3_stmt* stmt = nullptr;
        if (found != statements.end()) {
            stmt = found->second;
        } else {
            if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
                throw DatabaseError(std::string(sql) + ": " + sqlite3_errmsg(db));
            statements.emplace(std::string(sql), stmt);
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
            if (rc != SQLITE_OK) throw DatabaseError(std::string(sql) + ": " + sqlite3_errmsg(db));
        }
        Rows rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) throw DatabaseError(std::string(sql) + ": " + sqlite3_errmsg(db));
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
                row.cells.emplace_back(std::string(static_cast<const char*>(data), static_cast<size_t>(size)));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
};

class SqliteDatabase::LockedSession : public Session {
public:
    explicit LockedSession(Connection& c) : c_(c) {}
    Rows Query(std::string_view sql, const Params& params) override { return c_.Run(sql, params); }

private:
    Connection& c_;
};

SqliteDatabase::SqliteDatabase(const std::string& path, const std::string& synchronous, int readers)
    : path_(path), maxReaders_(readers) {
    writer_ = std::make_unique<Connection>(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    writer_->Exec("PRAGMA journal_mode=WAL");
    writer_->Exec(synchronous == "FULL" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
}

SqliteDatabase::~SqliteDatabase() = default;

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::TakeReader() {
    std::unique_lock lock(readMutex_);
    readerFree_.wait(lock, [&] { return !idleReaders_.empty() || openReaders_ < maxReaders_; });
    if (!idleReaders_.empty()) {
        auto c = std::move(idleReaders_.back());
        idleReaders_.pop_back();
        return c;
    }
    ++openReaders_;
    lock.unlock();
    try {
        return std::make_unique<Connection>(path_, SQLITE_OPEN_READONLY);
    } catch (...) {
        lock.lock();
        --openReaders_;
        readerFree_.notify_one();
        throw;
    }
}

void SqliteDatabase::ReturnReader(std::unique_ptr<Connection> c) {
    std::lock_guard lock(readMutex_);
    idleReaders_.push_back(std::move(c));
    readerFree_.notify_one();
}

Rows SqliteDatabase::Query(std::string_view sql, const Params& params) {
    // Plain reads go to a reader; anything that writes (or reads inside a write) to the writer.
    if (maxReaders_ > 0 && sql.rfind("SELECT ", 0) == 0) {
        auto reader = TakeReader();
        struct Give {
            SqliteDatabase* db;
            std::unique_ptr<Connection>& c;
            ~Give() { db->ReturnReader(std::move(c)); }
        } give{this, reader};
        return reader->Run(sql, params);
    }
    std::lock_guard lock(writeMutex_);
    return writer_->Run(sql, params);
}

void SqliteDatabase::Transact(const std::function<void(Session&)>& work) {
    std::lock_guard lock(writeMutex_);
    writer_->Exec("BEGIN IMMEDIATE");
    try {
        LockedSession session(*writer_);
        work(session);
    } catch (...) {
        sqlite3_exec(writer_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    writer_->Exec("COMMIT");
}

void SqliteDatabase::WithMigrationLock(const std::function<void()>& work) {
    // Migrations run inside BEGIN IMMEDIATE transactions, which already exclude other
    // processes writing the same file.
    std::lock_guard lock(writeMutex_);
    work();
}

}  // namespace brenvik::server
