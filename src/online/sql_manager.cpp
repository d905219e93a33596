#include "online/sql_manager.h"

#include <sqlite3.h>

#include <memory>

#include "platform/app_paths.h"
#include "platform/log.h"

namespace brenvik {

std::string SqlManager::maxDate;

namespace {

// Callers declare the Db before the Statement, so the statement is finalized first; sqlite3_close
// refuses to close a connection that still has open statements.
struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Db = std::unique_ptr<sqlite3, Closer>;
using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

Db Open() {
    sqlite3* raw = nullptr;
    std::string path = SqlManager::DatabasePath().string();
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails, and it must be closed too, so it
    // gets its owner before the result is checked. It is null when memory ran out, hence the
    // separate text below.
    Db db(raw);
    if (rc != SQLITE_OK) {
        Log::Error("cannot open the catalogue database " + path + ": " +
                   (raw ? sqlite3_errmsg(raw) : "out of memory"));
        return nullptr;
    }
    // With another connection holding the lock, a statement retries for up to 2000 ms before it
    // fails as busy.
    sqlite3_busy_timeout(raw, 2000);
    return db;
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        Log::Error(std::string("catalogue database: ") + sqlite3_errmsg(db));
        return nullptr;
    }
    return Statement(raw);
}

// SQL NULL becomes "". The text is fetched before its length because sqlite3_column_bytes then
// reports the size of that same UTF-8 form.
std::string Column(sqlite3_stmt* st, int i) {
    const unsigned char* text = sqlite3_column_text(st, i);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(st, i)) : "";
}

}  // namespace

std::filesystem::path SqlManager::DatabasePath() { return AppPaths::DataFolder() / "My_Database"; }

namespace {

// Creates the table when it is missing and checks that the file is a sound database; "" when
// it is, otherwise SQLite's words for what is wrong.
std::string CreateAndCheck() {
    Db db = Open();
    if (!db) return "cannot be opened";
    char* error = nullptr;
    int rc = sqlite3_exec(db.get(),
                          "CREATE TABLE IF NOT EXISTS shop_db_table (itemId TEXT, itemName VARCHAR(200), "
                          "itemDesc TEXT, itemImage TEXT, itemType VARCHAR(200), itemPrice VARCHAR(200), "
                          "itemCnt VARCHAR(200), storeId VARCHAR(200), insTime TEXT, updtTime TEXT);",
                          nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string why = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        return why;
    }
    Statement st = Prepare(db.get(), "PRAGMA quick_check;");
    if (!st) return sqlite3_errmsg(db.get());
    rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) return sqlite3_errmsg(db.get());
    std::string verdict = Column(st.get(), 0);
    return verdict == "ok" ? "" : verdict;
}

}  // namespace

bool SqlManager::CreateTable() {
    std::string problem = CreateAndCheck();
    if (problem.empty()) return true;
    // The catalogue is only a copy of the server's: a damaged file is set aside (for a look
    // later) and made again, and the next parameters answer brings every row back.
    const std::filesystem::path path = DatabasePath();
    std::filesystem::path aside = path;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) std::filesystem::remove(path, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path extra = path;
        extra += suffix;
        std::filesystem::remove(extra, ec);
    }
    Log::Warning("catalogue database " + path.string() + " is damaged (" + problem + "); set aside as " +
                 aside.filename().string() + " and made again");
    problem = CreateAndCheck();
    if (!problem.empty()) {
        Log::Error("catalogue database " + path.string() + ": " + problem);
        return false;
    }
    return true;
}

std::optional<std::string> SqlManager::getUpdtTime() {
    Db db = Open();
    if (!db) return std::nullopt;
    // On an empty table max() still yields one row, holding NULL, so the result is "" and not
    // nullopt, which is kept for failures. The column is text and compares as text ("9" is above
    // "10"), so the maximum is the latest time only if the stored format sorts in time order.
    Statement st = Prepare(db.get(), "SELECT max(insTime) FROM 'shop_db_table';");
    if (!st) return std::nullopt;
    if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
    maxDate = Column(st.get(), 0);
    return maxDate;
}

// Adds a row without looking for an existing one: the table has no unique key, so inserting the
// same itemId twice gives two rows.
bool SqlManager::insertShopData(int itemId, const std::string& itemName, const std::string& itemDesc,
                                const std::string& itemImage, const std::string& itemType,
                                const std::string& itemPrice, const std::string& itemCnt,
                                const std::string& storeId, const std::string& insTime,
                                const std::string& updtTime) {
    Db db = Open();
    if (!db) return false;
    Statement st = Prepare(db.get(),
                           "INSERT INTO shop_db_table (itemId, itemName, itemDesc, itemImage, itemType, "
                           "itemPrice, itemCnt, storeId, insTime, updtTime) VALUES (?,?,?,?,?,?,?,?,?,?);");
    if (!st) return false;
    const std::string id = std::to_string(itemId);
    // The order here must match the column list of the INSERT, as values are bound by position.
    // SQLite numbers parameters from 1, so values[0], the id, goes to parameter 1 and values[9] to
    // parameter 10.
    const std::string* values[] = {&id,       &itemName, &itemDesc, &itemImage, &itemType,
                                   &itemPrice, &itemCnt, &storeId,  &insTime,   &updtTime};
    for (int i = 0; i < 10; ++i)
        sqlite3_bind_text(st.get(), i + 1, values[i]->data(), static_cast<int>(values[i]->size()),
                          SQLITE_TRANSIENT);
    // An INSERT returns no rows, so SQLITE_DONE is its success result.
    if (sqlite3_step(st.get()) != SQLITE_DONE) {
        Log::Error(std::string("catalogue database: ") + sqlite3_errmsg(db.get()));
        return false;
    }
    return true;
}

// Returns the rows of type "S" in rowid order, the order they were added. An empty list can mean
// no such rows or a database that could not be read.
std::vector<SqlData> SqlManager::getSqlDataSpecialPacksList() {
    std::vector<SqlData> rows;
    Db db = Open();
    if (!db) return rows;
    Statement st = Prepare(db.get(),
                           "SELECT itemId, itemName, itemDesc, itemImage, itemType, itemPrice, itemCnt, "
                           "storeId, insTime, updtTime FROM shop_db_table WHERE itemType = ? ORDER BY rowid;");
    if (!st) return rows;
    sqlite3_bind_text(st.get(), 1, "S", 1, SQLITE_STATIC);
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        SqlData d;
        // These pointers follow the SELECT's column order; changing one list without the other
        // would put values into the wrong fields with no error.
        std::string* fields[] = {&d._itemId,    &d._itemName, &d._itemDecs,   &d._itemImage, &d._itemType,
                                 &d._itemPrice, &d._itemCnt,  &d._itmStoreId, &d._insTime,   &d._updtTime};
        for (int i = 0; i < 10; ++i) *fields[i] = Column(st.get(), i);
        rows.push_back(std::move(d));
    }
    return rows;
}

}  // namespace brenvik
