// brenvik_level_check: checks the built-in catalogue and every level in it.
//
//   brenvik_level_check --assets DIR [--assets DIR]... [--report]
//
// Files are looked up in the asset folders in order (the source assets, then the build tree
// that holds the generated dictionary). Prints one line per fault, "file: fault", and exits 1
// when there is any. --report also prints the catalogue's figures.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "level_check/catalogue_checker.h"

using namespace brenvik;

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> roots;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            roots.emplace_back(argv[++i]);
        } else if (a == "--report") {
            report = true;
        } else {
            std::cerr << "usage: brenvik_level_check --assets DIR [--assets DIR]... [--report]\n";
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
    for (const auto& f : faults) std::cout << f.file << ": " << f.message << "\n";
    if (report) {
        std::printf("levels %d, dictionary entries %zu\n", fig.levels, rules.dictionary.size());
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
    std::cout << (faults.empty() ? "catalogue OK\n" : std::to_string(faults.size()) + " faults\n");
    return faults.empty() ? 0 : 1;
}
