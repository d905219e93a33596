/*
 * Finds the player's position in the catalogue and answers questions from it.
 * ComputeNextLevelIndices walks packs, categories and levels against the saved states. Unlocking
 * compares indices with the position it holds and reads no states, so that position must be
 * computed again after a level is completed. IsLastLevel and GetNextLevel work from the indices
 * stored in the level they are given.
 */
#include "core/progression.h"

#include <cmath>

namespace brenvik {

ProgressPosition ComputeNextLevelIndices(std::vector<PackInfo>& packInfos,
                                         const LevelSaveTable& states, bool lastLevelCompleted) {
    ProgressPosition pos;
    pos.LastLevelCompleted = lastLevelCompleted;
    for (size_t i = 0; i < packInfos.size(); ++i) {
        // Each index is stored before the levels under it are tested, so the early return below
        // already holds the place of the first level not completed.
        pos.NextPackIndex = static_cast<int>(i);
        auto& cats = packInfos[i].categoryInfos;
        for (size_t j = 0; j < cats.size(); ++j) {
            pos.NextCategoryIndex = static_cast<int>(j);
            auto& levels = cats[j].LevelDatas;
            for (size_t k = 0; k < levels.size(); ++k) {
                pos.NextLevelIndex = static_cast<int>(k);
                auto state = states.Get(levels[k].Id());
                if (!state || !state->completed) return pos;
            }
        }
    }
    // Reached only when the walk met no open level. If the last level had index 9, NextLevelIndex
    // becomes 10.
    pos.LastLevelCompleted = true;
    pos.NextLevelIndex += 1;
    return pos;
}

// A category without levels counts as completed, since no level fails the test.
bool IsCategoryCompleted(CategoryInfo& categoryInfo, const LevelSaveTable& states) {
    for (LevelData& level : categoryInfo.LevelDatas) {
        auto state = states.Get(level.Id());
        if (!state || !state->completed) return false;
    }
    return true;
}

bool IsLastLevel(const std::vector<PackInfo>& packInfos, const LevelData& levelData) {
    if (packInfos.empty()) return false;
    int lastPack = static_cast<int>(packInfos.size()) - 1;
    const auto& cats = packInfos.back().categoryInfos;
    if (cats.empty()) return false;
    int lastCat = static_cast<int>(cats.size()) - 1;
    // An empty last category gives -1 here, which matches no level index of 0 or more.
    int lastLevel = static_cast<int>(cats.back().LevelDatas.size()) - 1;
    return levelData.PackIndex == lastPack && levelData.CategoryIndex == lastCat &&
           levelData.LevelIndex == lastLevel;
}

bool GetNextLevel(std::vector<PackInfo>& packInfos, const LevelData& level, NextLevel& next) {
    // A negative index becomes a huge size_t, so the range check below rejects it.
    size_t pack = static_cast<size_t>(level.PackIndex);
    size_t cat = static_cast<size_t>(level.CategoryIndex);
    // The level's number serves directly as the index of the level after it: number 3 leads to
    // index 3, the fourth entry.
    int index = level.CategoryLevelNumber;
    if (pack >= packInfos.size() || cat >= packInfos[pack].categoryInfos.size()) return false;
    if (static_cast<size_t>(index) >= packInfos[pack].categoryInfos[cat].LevelDatas.size()) {
        index = 0;
        ++cat;
        if (cat >= packInfos[pack].categoryInfos.size()) {
            cat = 0;
            ++pack;
            if (pack >= packInfos.size()) return false;
            if (packInfos[pack].categoryInfos.empty()) return false;
        }
    }
    // These pointers lead into the caller's vectors and become invalid if those vectors are
    // resized.
    next.packInfo = &packInfos[pack];
    next.categoryInfo = &packInfos[pack].categoryInfos[cat];
    next.levelIndex = index;
    return true;
}

int CalculateGamePointsAwardedForLevel(LevelData& level) {
    // The floor of 0 keeps sqrt away from negative numbers. Example: 5 letters at game level 10
    // give a root of 3.16, rounded to 3, so 15 points.
    double root = std::sqrt(static_cast<double>(std::max(0, level.GameLevelNumber)));
    return static_cast<int>(level.Letters().size()) * static_cast<int>(std::lround(root));
}

bool Unlocking::IsPackLocked(int pack) const {
    return !debugDisableLocking && pack > position.NextPackIndex;
}

bool Unlocking::IsPackCompleted(int pack) const {
    return pack < position.NextPackIndex || position.LastLevelCompleted;
}

bool Unlocking::IsCategoryLocked(int pack, int category) const {
    if (debugDisableLocking) return false;
    if (IsPackLocked(pack)) return true;
    if (IsPackCompleted(pack)) return false;
    // Only the pack at NextPackIndex gets this far, and NextCategoryIndex applies to that pack
    // alone. With the position at pack 2, category 1, category 3 of pack 1 is open because its
    // pack is completed, while category 3 of pack 2 is locked.
    return category > position.NextCategoryIndex;
}

bool Unlocking::IsCategoryCompleted(int pack, int category) const {
    if (IsPackCompleted(pack)) return true;
    if (pack != position.NextPackIndex) return false;
    return category < position.NextCategoryIndex;
}

bool Unlocking::IsLevelLocked(int pack, int category, int level) const {
    if (debugDisableLocking) return false;
    return pack >= position.NextPackIndex && category >= position.NextCategoryIndex &&
           level > position.NextLevelIndex;
}

}  // namespace brenvik
