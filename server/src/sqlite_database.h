#pragma once
// SQLite back end: one writing connection, owned by one thread that commits writes in groups,
// and a few read-only connections for plain SELECTs, which WAL lets run beside the writer.
// Prepared statements are cached per connection by their text.
//
// Group commit: every write (a statement or a transaction's work) is queued for the writer
// thread, which takes all that are waiting, runs each inside its own savepoint (one that fails
// rolls back alone), commits once and only then answers them. A commit costs far more than a
// small statement, so many clients saving at once share one; nothing is answered before it is
// committed.
#include <sqlite3.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "database.h"
#include "fifo_pool.h"

namespace brenvik::server {

class SqliteDatabase : public Database {
public:
    // synchronous: "NORMAL" (a process crash loses nothing; a power cut may lose the last
    // commits) or "FULL".
    SqliteDatabase(const std::string& path, const std::string& synchronous, int readers = 8);
    ~SqliteDatabase() override;

    Dialect dialect() const override { return Dialect::Sqlite; }
    Rows Query(std::string_view sql, const Params& params) override;
    void Transact(const std::function<void(Session&)>& work) override;
    void WithMigrationLock(const std::function<void()>& work) override;

    struct Connection;

private:
    class WriterSession;
    struct Write;
    void Submit(Write& write);
    void WriterLoop();
    void RunBatch(std::vector<Write*>& batch);
    static int AfterCommit(void* self, sqlite3* db, const char* name, int logPages);
    void CheckpointLoop();

    static constexpr int kCheckpointPages = 1000;  // SQLite's own default

    std::string path_;
    std::unique_ptr<Connection> writer_;
    int maxReaders_;
    FifoPool<Connection> readers_;

    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::vector<Write*> queue_;
    bool stopping_ = false;
    std::mutex migrationMutex_;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointDue_ = false;
    bool checkpointStopping_ = false;

    // Last: started once everything they use exists.
    std::thread checkpointThread_;
    std::thread writerThread_;
};

}  // namespace brenvik::server
