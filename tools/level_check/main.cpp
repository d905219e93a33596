// brenvik_level_check: checks the built-in catalogue and every level in it, and the level sets
// made for the server beside it.
//
//   brenvik_level_check --assets DIR [--assets DIR]... [--daily DIR] [--special DIR]
//                       [--wordnet DIR] [--report]
//
// Files are looked up in the asset folders in order (the source assets, then the build tree
// that holds the generated dictionary). --daily checks a folder of daily puzzles (6 and 7
// letters), --special a folder of special packs; neither may repeat a wheel or a target set of
// the catalogue. With --wordnet, a special pack's levels must keep at least half their targets
// (and the word the share step shows) in the pack's theme. Prints one line per fault,
// "file: fault", and exits 1 when there is any. --report also prints each set's figures.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

#include "dictionary/themes.h"
#include "dictionary/wordnet.h"
#include "level_check/catalogue_checker.h"
#include "level_check/folder_checker.h"

using namespace brenvik;

namespace {

void PrintFigures(const char* title, const CatalogueFigures& fig) {
    std::printf("== %s: %d levels\n", title, fig.levels);
    std::printf("levels per wheel size:");
    for (auto [k, v] : fig.levelsPerWheelSize) std::printf(" %d:%d", k, v);
    std::printf("\nlevels per number of targets:");
    for (auto [k, v] : fig.levelsPerWordCount) std::printf(" %d:%d", k, v);
    std::printf("\nlevels per grid size:");
    for (const auto& [k, v] : fig.levelsPerGridSize) std::printf(" %s:%d", k.c_str(), v);
    std::printf("\nbonus words per level: average %.1f, min %d, max %d\n",
                fig.levels ? static_cast<double>(fig.bonusTotal) / fig.levels : 0.0,
                fig.levelsPerBonusCount.empty() ? 0 : fig.levelsPerBonusCount.begin()->first,
                fig.levelsPerBonusCount.empty() ? 0 : fig.levelsPerBonusCount.rbegin()->first);
    std::vector<std::pair<int, std::string>> uses;
    for (const auto& [w, n] : fig.targetUses) uses.emplace_back(-n, w);
    std::sort(uses.begin(), uses.end());
    std::printf("distinct targets %zu; most reused:", uses.size());
    for (size_t i = 0; i < std::min<size_t>(15, uses.size()); ++i)
        std::printf(" %s:%d", uses[i].second.c_str(), -uses[i].first);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> roots;
    std::filesystem::path daily, special, wordnetDir;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--assets" && hasValue) {
            roots.emplace_back(argv[++i]);
        } else if (a == "--daily" && hasValue) {
            daily = argv[++i];
        } else if (a == "--special" && hasValue) {
            special = argv[++i];
        } else if (a == "--wordnet" && hasValue) {
            wordnetDir = argv[++i];
        } else if (a == "--report") {
            report = true;
        } else {
            std::cerr << "usage: brenvik_level_check --assets DIR [--assets DIR]... [--daily DIR] "
                         "[--special DIR] [--wordnet DIR] [--report]\n";
            return 2;
        }
    }
    if (roots.empty()) {
        std::cerr << "brenvik_level_check: give at least one --assets folder\n";
        return 2;
    }
    ContentRules rules;
    CatalogueFigures fig;
    auto faults = CheckCatalogue(roots, rules, &fig);
    if (report) {
        std::printf("dictionary entries %zu\n", rules.dictionary.size());
        PrintFigures("catalogue", fig);
    }
    TakenLevels taken{fig.wheels, fig.targetSets};
    if (!daily.empty()) {
        CatalogueFigures dfig;
        auto more = CheckDailyFolder(daily, rules, taken, 6, 7, &dfig);
        faults.insert(faults.end(), more.begin(), more.end());
        if (report) PrintFigures("daily puzzles", dfig);
    }
    if (!special.empty()) {
        WordNet wordNet;
        std::string error;
        std::map<std::vector<std::string>, std::set<std::string>> themes;
        ThemeTest themed;
        if (!wordnetDir.empty()) {
            if (!wordNet.Load(wordnetDir, &error)) {
                std::cerr << "brenvik_level_check: " << error << "\n";
                return 2;
            }
            themed = [&](const std::vector<std::string>& lexFiles, const std::string& word) {
                auto it = themes.find(lexFiles);
                if (it == themes.end()) {
                    it = themes.emplace(lexFiles, std::set<std::string>()).first;
                    if (!ThemeWords(wordNet, lexFiles, it->second, &error))
                        std::cerr << "brenvik_level_check: " << error << "\n";
                }
                return it->second.count(word) > 0 || it->second.count(rules.BaseWordOf(word)) > 0;
            };
        }
        CatalogueFigures sfig;
        auto more = CheckSpecialPacks(special, rules, taken, themed, &sfig);
        faults.insert(faults.end(), more.begin(), more.end());
        if (report) PrintFigures("special packs", sfig);
    }
    for (const auto& f : faults) std::cout << f.file << ": " << f.message << "\n";
    std::cout << (faults.empty() ? "content OK\n" : std::to_string(faults.size()) + " faults\n");
    return faults.empty() ? 0 : 1;
}
