#include "sqlite_database.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "wake_signal.h"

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
        // Reads come from the file mapped into memory rather than through a read call per
        // page, and 16 MB of pages stay cached per connection (the default is 2 MB).
        Exec("PRAGMA mmap_size=268435456");
        Exec("PRAGMA cache_size=-16384");
        // The write-ahead log is cut back to 64 MB after a checkpoint; without a limit it keeps
        // the largest size a burst of writes ever gave it.
        Exec("PRAGMA journal_size_limit=67108864");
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

// A write waiting for the writer thread; it lives on the waiting caller's stack.
//
// Waking a sleeping thread costs the waker several microseconds, as much as a small write
// itself, so the writer thread wakes only the first caller of a batch; each woken caller wakes
// two more before it goes on (a tree, a few wake-ups deep for hundreds of callers).
struct SqliteDatabase::Write {
    const std::function<void(Session&)>& work;
    std::exception_ptr error;
    WakeSignal done;
    Write* wakesNext[2] = {nullptr, nullptr};
};

class SqliteDatabase::WriterSession : public Session {
public:
    explicit WriterSession(Connection& c) : c_(c) {}
    Rows Query(std::string_view sql, const Params& params) override { return c_.Run(sql, params); }

private:
    Connection& c_;
};

SqliteDatabase::SqliteDatabase(const std::string& path, const std::string& synchronous, int readers)
    : path_(path),
      maxReaders_(readers),
      readers_(readers, [this] { return std::make_unique<Connection>(path_, SQLITE_OPEN_READONLY); }) {
    // The file holds player ids: made readable by its owner only before SQLite opens it (its
    // log and shared-memory files then take the same permissions).
    if (int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
    else throw DatabaseError("cannot create " + path + ": " + std::strerror(errno));
    writer_ = std::make_unique<Connection>(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    writer_->Exec("PRAGMA journal_mode=WAL");
    writer_->Exec(synchronous == "FULL" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    // The writer's pages stay in memory: 2 MB (the default) no longer holds the token index of
    // a few hundred thousand sign-ins, and every write then waits for the disk.
    writer_->Exec("PRAGMA cache_size=-65536");
    // Checkpoints (copying the log into the file, with an fsync) run on their own thread, so
    // writes never wait behind one; the hook replaces SQLite's checkpoint at commit.
    sqlite3_wal_hook(writer_->db, &SqliteDatabase::AfterCommit, this);
    checkpointThread_ = std::thread([this] { CheckpointLoop(); });
    writerThread_ = std::thread([this] { WriterLoop(); });
}

SqliteDatabase::~SqliteDatabase() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    writerThread_.join();  // answers every write queued before
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointStopping_ = true;
    }
    checkpointWanted_.notify_one();
    checkpointThread_.join();
}

int SqliteDatabase::AfterCommit(void* self, sqlite3*, const char*, int logPages) {
    if (logPages >= kCheckpointPages) {
        auto* db = static_cast<SqliteDatabase*>(self);
        {
            std::lock_guard lock(db->checkpointMutex_);
            db->checkpointDue_ = true;
        }
        db->checkpointWanted_.notify_one();
    }
    return SQLITE_OK;
}

void SqliteDatabase::CheckpointLoop() {
    pthread_setname_np(pthread_self(), "sqlite-checkpt");
    std::unique_ptr<Connection> c;
    for (;;) {
        {
            std::unique_lock lock(checkpointMutex_);
            checkpointWanted_.wait(lock, [&] { return checkpointDue_ || checkpointStopping_; });
            if (checkpointStopping_) return;
            checkpointDue_ = false;
        }
        try {
            if (!c) c = std::make_unique<Connection>(path_, SQLITE_OPEN_READWRITE);
            // Passive: copies what no reader still needs and never blocks the writer. A log
            // that readers keep from being copied whole is tried again after later commits.
            int rc = sqlite3_wal_checkpoint_v2(c->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                std::fprintf(stderr, "brenvik-server: checkpoint failed: %s\n", sqlite3_errmsg(c->db));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "brenvik-server: checkpoint failed: %s\n", e.what());
        }
    }
}

void SqliteDatabase::Submit(Write& write) {
    if (std::this_thread::get_id() == writerThread_.get_id()) {
        // A write made from inside another write's work joins that write's transaction.
        WriterSession session(*writer_);
        write.work(session);
        return;
    }
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(&write);
    }
    queued_.notify_one();
    write.done.Wait();
    for (Write* next : write.wakesNext)
        if (next) next->done.Notify();
    if (write.error) std::rethrow_exception(write.error);
}

void SqliteDatabase::WriterLoop() {
    pthread_setname_np(pthread_self(), "sqlite-writer");  // as top -H and perf show it
    std::vector<Write*> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [&] { return !queue_.empty() || stopping_; });
            if (queue_.empty()) return;
            batch.swap(queue_);
        }
        RunBatch(batch);
        for (size_t i = 0; i < batch.size(); ++i)
            for (size_t k = 0; k < 2; ++k)
                if (2 * i + 1 + k < batch.size()) batch[i]->wakesNext[k] = batch[2 * i + 1 + k];
        // Once woken, a write's caller may return and its Write is gone: touch none after this.
        batch[0]->done.Notify();
        batch.clear();
    }
}

void SqliteDatabase::RunBatch(std::vector<Write*>& batch) {
    WriterSession session(*writer_);
    auto failAll = [&](size_t from, size_t to, const std::string& why) {
        auto error = std::make_exception_ptr(DatabaseError(why));
        for (size_t i = from; i < to; ++i)
            if (!batch[i]->error) batch[i]->error = error;
    };
    size_t start = 0;
    while (start < batch.size()) {
        if (sqlite3_exec(writer_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            failAll(start, batch.size(), std::string("BEGIN IMMEDIATE: ") + sqlite3_errmsg(writer_->db));
            return;
        }
        size_t next = batch.size();  // where the next transaction starts
        for (size_t i = start; i < batch.size(); ++i) {
            Write& w = *batch[i];
            try {
                writer_->Run("SAVEPOINT one_write", {});
                w.work(session);
                writer_->Run("RELEASE one_write", {});
            } catch (...) {
                w.error = std::current_exception();
                if (sqlite3_get_autocommit(writer_->db)) {
                    // Some errors (a full disk, an I/O error) roll back the whole transaction:
                    // the writes before this one are lost too, and the rest start afresh.
                    failAll(start, i, "the transaction was rolled back by a later error");
                    next = i + 1;
                    break;
                }
                sqlite3_exec(writer_->db, "ROLLBACK TO one_write; RELEASE one_write", nullptr, nullptr, nullptr);
            }
        }
        if (!sqlite3_get_autocommit(writer_->db) &&
            sqlite3_exec(writer_->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string why = std::string("COMMIT: ") + sqlite3_errmsg(writer_->db);
            sqlite3_exec(writer_->db, "ROLLBACK", nullptr, nullptr, nullptr);
            failAll(start, next, why);
        }
        start = next;
    }
}

Rows SqliteDatabase::Query(std::string_view sql, const Params& params) {
    // Plain reads go to a reader; anything that writes to the writer thread.
    if (maxReaders_ > 0 && sql.rfind("SELECT ", 0) == 0) {
        auto reader = readers_.Take();
        struct Give {
            FifoPool<Connection>& pool;
            std::unique_ptr<Connection>& c;
            ~Give() { pool.Give(std::move(c)); }
        } give{readers_, reader};
        return reader->Run(sql, params);
    }
    Rows rows;
    Transact([&](Session& s) { rows = s.Query(sql, params); });
    return rows;
}

void SqliteDatabase::Transact(const std::function<void(Session&)>& work) {
    Write write{work};
    Submit(write);
}

void SqliteDatabase::WithMigrationLock(const std::function<void()>& work) {
    // Migrations run inside BEGIN IMMEDIATE transactions, which already exclude other
    // processes writing the same file; the lock keeps two of ours in one process apart.
    std::lock_guard lock(migrationMutex_);
    work();
}

}  // namespace brenvik::server
