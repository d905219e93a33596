#pragma once
// The one storage interface every feature store is written against. Statements are written
// once with "?" placeholders; each back end binds the parameters (never pasting them into
// the text) and translates the few dialect words a schema needs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik::server {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A bound parameter.
struct Value {
    enum class Kind { Null, Int, Text, Blob } kind = Kind::Null;
    long long integer = 0;
    std::string text;  // Text and Blob (raw bytes)

    Value() = default;
    Value(long long i) : kind(Kind::Int), integer(i) {}
    Value(int i) : kind(Kind::Int), integer(i) {}
    Value(std::string s) : kind(Kind::Text), text(std::move(s)) {}
    Value(const char* s) : kind(Kind::Text), text(s) {}
    Value(std::string_view s) : kind(Kind::Text), text(s) {}
    static Value Blob(std::string bytes) {
        Value v;
        v.kind = Kind::Blob;
        v.text = std::move(bytes);
        return v;
    }
};
using Params = std::vector<Value>;

// One result row: every column as text (blobs as raw bytes), nullopt for NULL.
struct Row {
    std::vector<std::optional<std::string>> cells;
    const std::string& Text(size_t i) const;  // "" for NULL
    long long Int(size_t i) const;            // 0 for NULL
};
using Rows = std::vector<Row>;

// Statements run inside one transaction.
class Session {
public:
    virtual ~Session() = default;
    virtual Rows Query(std::string_view sql, const Params& params = {}) = 0;
};

enum class Dialect { Sqlite, Postgres };

class Database {
public:
    virtual ~Database() = default;
    virtual Dialect dialect() const = 0;
    // One statement in its own transaction.
    virtual Rows Query(std::string_view sql, const Params& params = {}) = 0;
    // Runs work in one transaction: committed when it returns, rolled back when it throws.
    virtual void Transact(const std::function<void(Session&)>& work) = 0;
    // Runs work while holding a lock that other server processes on the same database also
    // take (schema migrations of several nodes starting at once).
    virtual void WithMigrationLock(const std::function<void()>& work) = 0;
    // Schema text with the dialect words replaced: {id} an auto-numbered primary key, {blob}
    // a byte column.
    std::string Schema(std::string_view ddl) const;
};

// Opens the database a location names: "postgresql://..." or "postgres://..." (also
// "host=... dbname=..."), anything else is an SQLite file path.
std::unique_ptr<Database> OpenDatabase(const std::string& location, int connections,
                                       const std::string& sqliteSynchronous);

}  // namespace brenvik::server
