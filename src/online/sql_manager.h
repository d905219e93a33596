#pragma once
// The local copy of the server's shop catalogue: the table shop_db_table in the SQLite file
// My_Database of the data folder. Rows are only ever inserted; the newest insertion time is
// the high-water mark the game-parameters request sends. Each operation opens its own
// connection, runs one statement with bound parameters and closes it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brenvik {

// One catalogue row; every field a string.
struct SqlData {
    std::string _itemId, _itemName, _itemDecs, _itemImage, _itemType, _itemPrice, _itemCnt,
        _itmStoreId, _insTime, _updtTime;
};

class SqlManager {
public:
    // The last high-water mark read by getUpdtTime.
    static std::string maxDate;

    // The database file (data folder + "/My_Database").
    static std::filesystem::path DatabasePath();

    // Creates the table when it is missing. A file that is no sound database is renamed to
    // My_Database.damaged and made again empty (the catalogue is a cache of the server's).
    // False (and a log line) when even the new file fails.
    static bool CreateTable();
    // max(insTime), "" for an empty table; nullopt on an error.
    static std::optional<std::string> getUpdtTime();
    // Inserts one row; false on an error.
    static bool insertShopData(int itemId, const std::string& itemName, const std::string& itemDesc,
                               const std::string& itemImage, const std::string& itemType,
                               const std::string& itemPrice, const std::string& itemCnt,
                               const std::string& storeId, const std::string& insTime,
                               const std::string& updtTime);
    // Every row of type "S", in table order.
    static std::vector<SqlData> getSqlDataSpecialPacksList();
};

}  // namespace brenvik
