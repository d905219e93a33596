#pragma once
// The game controller's configured values, read from config/game.json. Absent keys keep the
// defaults below.
#include <optional>
#include <string>

#include "platform/asset_paths.h"
#include "platform/json_reader.h"

namespace brenvik {

struct GameConfig {
    std::string saveFileName = "save";
    int coinsToStart = 0;
    int coinsMultiplier = 1;
    int numToShowForMultiHint = 5;
    int numLevelsTillAd = 3;
    int dailyAndSpecialRewerdCoins = 25;
    bool debugDisableLocking = false;

    // A value of the wrong type or out of its range, or a saveFileName that is not a plain file
    // name, is a configuration error: logged, and the default is kept.
    static GameConfig FromJson(const Json& root);
    // True for a plain file name of letters, digits, '-', '_' and inner dots that names no other
    // file of the data folder: the save file's legacy import reads and deletes <name>.json.
    static bool IsPlainSaveFileName(const std::string& name);
    // config/game.json from the first asset folder holding it; the defaults (and a log line)
    // when it is missing or unreadable.
    static GameConfig Load(const AssetRoots& roots);
};

}  // namespace brenvik
