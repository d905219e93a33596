/*
 * Runs the server's SQL on PostgreSQL over pooled connections. Query and Transact borrow a
 * connection through a Lease, open a libpqxx transaction on it and hand the statement to
 * Pooled::Run, which prepares it if needed, binds the values as text and turns the result into
 * Rows. Query commits each statement by itself, while Transact commits when its callback returns.
 * Lost connections and SQL errors leave both as DatabaseError.
 */
#include "postgres_database.h"

#include <pqxx/pqxx>

#include <map>

#include "crypto.h"

namespace brenvik::server {

namespace {

constexpr unsigned kByteaOid = 17;

// "?" placeholders become "$1", "$2", ... (the statements carry no "?" inside literals).
std::string Numbered(std::string_view sql) {
    std::string out;
    int n = 0;
    for (char c : sql) {
        if (c == '?')
            out += "$" + std::to_string(++n);
        else
            out.push_back(c);
    }
    return out;
}

Rows Convert(const pqxx::result& result) {
    Rows rows;
    rows.reserve(result.size());
    for (const auto& r : result) {
        Row row;
        row.cells.reserve(r.size());
        for (const auto& f : r) {
            // Null is tested first, so that it stays distinct from an empty string.
            if (f.is_null()) {
                row.cells.emplace_back(std::nullopt);
            } else if (f.type() == kByteaOid) {
                // bytea arrives in its hex text form "\x..."
                std::string_view text(f.c_str(), f.size());
                if (text.rfind("\\x", 0) == 0) text.remove_prefix(2);
                // Text that is not valid hex becomes an empty blob, not null.
                row.cells.emplace_back(HexDecode(text).value_or(std::string()));
            } else {
                row.cells.emplace_back(std::string(f.c_str(), f.size()));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// Prepared statements belong to one PostgreSQL session, so the map has to live and die with its
// connection.
struct PostgresDatabase::Pooled {
    std::unique_ptr<pqxx::connection> conn;
    std::map<std::string, std::string, std::less<>> prepared;  // sql -> statement name

    Rows Run(pqxx::transaction_base& tx, std::string_view sql, const Params& params) {
        auto found = prepared.find(sql);
        std::string name;
        if (found == prepared.end()) {
            name = "s" + std::to_string(prepared.size());
            // Prepared before it is entered in the map, so a statement that PostgreSQL rejects is
            // not remembered. Entries are never removed, so the map's size gives a new name each
            // time: s0, then s1.
            conn->prepare(name, Numbered(sql));
            prepared.emplace(std::string(sql), name);
        } else {
            name = found->second;
        }
        // Sized up front because values points into these strings; growing the vector could move
        // them and leave the pointers dangling.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            const Value& v = params[i];
            switch (v.kind) {
                // Goes on to the next parameter, leaving its pointer null, which libpqxx sends as
                // SQL NULL.
                case Value::Kind::Null: continue;
                case Value::Kind::Int: texts[i] = std::to_string(v.integer); break;
                case Value::Kind::Text: texts[i] = v.text; break;
                case Value::Kind::Blob: {
                    texts[i] = "\\x" + HexEncode(v.text);
                    break;
                }
            }
            values[i] = texts[i].c_str();
        }
        return Convert(tx.exec_prepared(name, pqxx::prepare::make_dynamic_params(values)));
    }
};

// A connection borrowed from the pool; a broken one is dropped instead of returned.
class PostgresDatabase::Lease {
public:
    explicit Lease(PostgresDatabase& db) : db_(db), c_(db.pool_.Take()) {}
    // Gives something back to the pool in either case, so each Take is matched by one Give, also
    // when an exception unwinds the caller.
    ~Lease() {
        if (c_ && c_->conn->is_open()) db_.pool_.Give(std::move(c_));
        else db_.pool_.Give(nullptr);
    }
    Pooled& operator*() { return *c_; }
    Pooled* operator->() { return c_.get(); }

private:
    PostgresDatabase& db_;
    std::unique_ptr<Pooled> c_;
};

// At least two connections, because WithMigrationLock holds one while the migrations it calls need
// another.
PostgresDatabase::PostgresDatabase(const std::string& location, int connections)
    : location_(location), pool_(connections < 2 ? 2 : connections, [this] {
          try {
              auto c = std::make_unique<Pooled>();
              c->conn = std::make_unique<pqxx::connection>(location_);
              return c;
          } catch (const std::exception& e) {
              throw DatabaseError(std::string("cannot connect to PostgreSQL: ") + e.what());
          }
      }) {
    pool_.Give(pool_.Take());  // fail at start, not at the first request, when the database is away
}

// Defined here because Pooled is an incomplete type in the header.
PostgresDatabase::~PostgresDatabase() = default;

Rows PostgresDatabase::Query(std::string_view sql, const Params& params) {
    // Declared before the transaction, so the transaction ends before the connection returns to
    // the pool.
    Lease lease(*this);
    try {
        pqxx::nontransaction tx(*lease->conn);
        return lease->Run(tx, sql, params);
    } catch (const pqxx::broken_connection& e) {
        throw DatabaseError(std::string("PostgreSQL connection lost: ") + e.what());
    } catch (const pqxx::sql_error& e) {
        throw DatabaseError(e.what());
    }
}

namespace {
// Sends the callback's statements over the connection of the open transaction. It holds references
// to locals of Transact, so a callback must not keep the session after it returns.
class TxSession : public Session {
public:
    TxSession(PostgresDatabase::Pooled& c, pqxx::work& tx) : c_(c), tx_(tx) {}
    Rows Query(std::string_view sql, const Params& params) override {
        return c_.Run(tx_, sql, params);
    }

private:
    PostgresDatabase::Pooled& c_;
    pqxx::work& tx_;
};
}  // namespace

void PostgresDatabase::Transact(const std::function<void(Session&)>& work) {
    Lease lease(*this);
    try {
        pqxx::work tx(*lease->conn);
        TxSession session(*lease, tx);
        work(session);
        // Reached only when work returns normally; if it throws, tx is destroyed uncommitted and
        // rolls back.
        tx.commit();
    } catch (const pqxx::broken_connection& e) {
        throw DatabaseError(std::string("PostgreSQL connection lost: ") + e.what());
    } catch (const pqxx::sql_error& e) {
        throw DatabaseError(e.what());
    }
}

void PostgresDatabase::WithMigrationLock(const std::function<void()>& work) {
    // A session-level advisory lock held on one connection while the migrations run on others.
    Lease lease(*this);
    constexpr const char* kKey = "4242017";
    {
        pqxx::nontransaction tx(*lease->conn);
        tx.exec(std::string("SELECT pg_advisory_lock(") + kKey + ")");
    }
    try {
        work();
    } catch (...) {
        // Unlocks on the same connection before passing the error on; otherwise the connection
        // would go back to the pool still holding the lock.
        pqxx::nontransaction tx(*lease->conn);
        tx.exec(std::string("SELECT pg_advisory_unlock(") + kKey + ")");
        throw;
    }
    pqxx::nontransaction tx(*lease->conn);
    tx.exec(std::string("SELECT pg_advisory_unlock(") + kKey + ")");
}

}  // namespace brenvik::server
