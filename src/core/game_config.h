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

    static GameConfig FromJson(const Json& root);
    // config/game.json from the first asset folder holding it; the defaults (and a log line)
    // when it is missing or unreadable.
    static GameConfig Load(const AssetRoots& roots);
};

}  // namespace brenvik
