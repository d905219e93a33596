#pragma once
// Checks the level sets that ship beside the catalogue for the game's server: the daily
// puzzles (a folder of level files) and the special packs (one folder per pack holding its
// level files, one colour file and one picture, listed in packs.json). Every level passes
// CheckLevel; no id, wheel or target set repeats another of the set or of the catalogue.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "level_check/catalogue_checker.h"

namespace brenvik {

// Wheels (sorted letters) and target sets already taken, by the catalogue and the sets checked
// before; every set checked adds its own.
struct TakenLevels {
    std::set<std::string> wheels, targetSets;
};

// Daily puzzles: every "*.json" of dir, with wheels of minLetters to maxLetters letters.
std::vector<CatalogueFault> CheckDailyFolder(const std::filesystem::path& dir,
                                             const ContentRules& rules, TakenLevels& taken,
                                             int minLetters, int maxLetters,
                                             CatalogueFigures* figures);

// The share of a pack's targets that are theme words, for a pack's theme files.
using ThemeTest = std::function<bool(const std::vector<std::string>& lexFiles,
                                     const std::string& word)>;

// Special packs under dir, as listed in dir/packs.json. With a theme test, each level must
// have at least half its targets in the theme, and the word its share step shows too.
std::vector<CatalogueFault> CheckSpecialPacks(const std::filesystem::path& dir,
                                              const ContentRules& rules, TakenLevels& taken,
                                              const ThemeTest& themed, CatalogueFigures* figures);

// The word the share step shows for a grid level: the first target, in the game's order, on
// the top-left cell; empty when none is (or for a list level).
std::string ShareWord(const std::string& levelText);

}  // namespace brenvik
