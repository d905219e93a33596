#pragma once
// SQLite back end: one writing connection behind a lock (faster here than one per thread),
// and a few read-only connections for plain SELECTs, which WAL lets run beside the writer.
// Prepared statements are cached per connection by their text.
#include <sqlite3.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "database.h"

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
    class LockedSession;
    std::unique_ptr<Connection> TakeReader();
    void ReturnReader(std::unique_ptr<Connection> c);

    std::string path_;
    std::recursive_mutex writeMutex_;
    std::unique_ptr<Connection> writer_;
    std::mutex readMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
    int openReaders_ = 0;
    int maxReaders_;
};

}  // namespace brenvik::server
