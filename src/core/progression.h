#pragma once
// Progress through the catalogue as plain values: the next level to play, the step to the
// level after a given one, unlocking as the level lists show it, and level points.
#include <vector>

#include "core/level_save_table.h"
#include "core/pack_info.h"

namespace brenvik {

struct ProgressPosition {
    int NextPackIndex = 0;
    int NextCategoryIndex = 0;
    int NextLevelIndex = 0;
    bool LastLevelCompleted = false;
    bool operator==(const ProgressPosition&) const = default;
};

// The first level, in catalogue order, without a completed state. When every level is
// completed, LastLevelCompleted is true and NextLevelIndex is one past the last level.
// lastLevelCompleted is the value before the walk: it only ever goes from false to true.
ProgressPosition ComputeNextLevelIndices(std::vector<PackInfo>& packInfos,
                                         const LevelSaveTable& states, bool lastLevelCompleted);

// Every level of the category has a completed state.
bool IsCategoryCompleted(CategoryInfo& categoryInfo, const LevelSaveTable& states);
// The level is the last of the last category of the last pack (by its indices).
bool IsLastLevel(const std::vector<PackInfo>& packInfos, const LevelData& levelData);

struct NextLevel {
    PackInfo* packInfo = nullptr;
    CategoryInfo* categoryInfo = nullptr;
    int levelIndex = 0;
};
// The level after the given one: the next index of its category, else index 0 of the next
// category, else of the first category of the next pack. False past the last pack. Empty
// categories are not skipped.
bool GetNextLevel(std::vector<PackInfo>& packInfos, const LevelData& level, NextLevel& next);

// Letters times the rounded square root of the game-wide level number.
int CalculateGamePointsAwardedForLevel(LevelData& level);

// Locking as the level lists show it; nothing is locked when locking is disabled.
struct Unlocking {
    ProgressPosition position;
    bool debugDisableLocking = false;

    bool IsPackLocked(int pack) const;
    bool IsPackCompleted(int pack) const;
    bool IsCategoryLocked(int pack, int category) const;
    bool IsCategoryCompleted(int pack, int category) const;
    bool IsLevelLocked(int pack, int category, int level) const;
};

}  // namespace brenvik
