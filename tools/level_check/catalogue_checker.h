#pragma once
// Checks the whole built-in catalogue: catalogue.json, every level file it lists (with
// CheckLevel), the dictionary files and pictures it names, and the rules that span levels:
// unique ids, wheels and target sets, limited reuse of a target and the difficulty ramp.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "level_check/content_rules.h"
#include "level_check/level_checker.h"

namespace brenvik {

struct CatalogueFault {
    std::string file;  // relative to the assets folder; "catalogue.json" for its own faults
    std::string message;
};

struct CatalogueFigures {
    int levels = 0;
    std::map<int, int> levelsPerWheelSize;
    std::map<int, int> levelsPerWordCount;
    std::map<std::string, int> levelsPerGridSize;  // "RxC"; "list" for list levels
    std::map<int, int> levelsPerBonusCount;
    std::map<std::string, int> targetUses;
    int bonusTotal = 0;
    // Sorted wheel letters and sorted target lists of every level, for the sets checked after.
    std::set<std::string> wheels, targetSets;
};

// Reads every file through the asset roots in order: the first root holding a file wins (the
// source assets, then the build tree's generated ones). rules gets the dictionary and lists.
std::vector<CatalogueFault> CheckCatalogue(const std::vector<std::filesystem::path>& roots,
                                           ContentRules& rules, CatalogueFigures* figures);

}  // namespace brenvik
