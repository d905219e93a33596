#pragma once
// PostgreSQL back end through libpqxx: a pool of connections, each preparing a statement the
// first time it runs it. Several server processes may share one database.
#include <memory>
#include <string>

#include "database.h"
#include "fifo_pool.h"

namespace brenvik::server {

class PostgresDatabase : public Database {
public:
    PostgresDatabase(const std::string& location, int connections);
    ~PostgresDatabase() override;

    Dialect dialect() const override { return Dialect::Postgres; }
    Rows Query(std::string_view sql, const Params& params) override;
    void Transact(const std::function<void(Session&)>& work) override;
    void WithMigrationLock(const std::function<void()>& work) override;

    struct Pooled;  // a connection and the names of its prepared statements

private:
    class Lease;

    std::string location_;
    FifoPool<Pooled> pool_;
};

}  // namespace brenvik::server
