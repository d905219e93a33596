#pragma once
// The configured catalogue: packs hold categories, categories hold their level files in play
// order. Built once at start-up and shared by reference for the whole run.
#include <string>
#include <vector>

#include "core/level_data.h"
#include "platform/geometry.h"

namespace brenvik {

struct CategoryInfo {
    std::string displayName;
    int coinsAwarded = 0;
    // Picture path relative to the assets folder.
    std::string background;
    // Level file paths relative to the assets folder, in play order.
    std::vector<std::string> levelFiles;
    // One entry per level file, same order; filled by the catalogue build.
    std::vector<LevelData> LevelDatas;
};

struct PackInfo {
    std::string packName;
    Color color = Color::White();
    std::string background;
    std::vector<CategoryInfo> categoryInfos;
};

}  // namespace brenvik
