#pragma once
// The level being played: its catalogue entry and its progress.
#include <memory>

#include "core/level_save_data.h"
#include "core/pack_info.h"

namespace brenvik {

// The pack, category and level are not owned: catalogue entries live for the whole run, and
// code that makes up its own (daily puzzles, special packs) keeps them alive while the level
// is current. The progress is shared with the game controller's table of level states.
struct ActiveLevel {
    PackInfo* packInfo = nullptr;
    CategoryInfo* categoryInfo = nullptr;
    LevelData* levelData = nullptr;
    std::shared_ptr<LevelSaveData> levelSaveData;
};

}  // namespace brenvik
