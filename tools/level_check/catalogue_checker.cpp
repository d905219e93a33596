/*
 * Loads the catalogue through a list of asset roots and collects faults instead of stopping at the
 * first one; only a catalogue.json that is missing or is not a JSON object ends the run early. The
 * dictionary and word lists go into rules first, because CheckLevel judges the levels against
 * them. The levels are then walked in catalogue order, with running values for the ramps and maps
 * from a key to its first file for the duplicates. Target reuse is judged last.
 */
#include "level_check/catalogue_checker.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "content/word_lists.h"
#include "platform/json_reader.h"

namespace brenvik {
namespace fs = std::filesystem;
namespace {

// Wants exactly seven characters, so the short form "#fff" fails, and takes hex digits of either
// case. The cast is needed because isxdigit is undefined for negative char values.
bool IsHexColour(const std::string& s) {
    return s.size() == 7 && s[0] == '#' &&
           std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Holds references to the roots and the fault list, so both must outlive it. Faults go straight
// into the list that CheckCatalogue returns.
class Catalogue {
public:
    Catalogue(const std::vector<fs::path>& roots, std::vector<CatalogueFault>& faults)
        : roots_(roots), faults_(faults) {}

    std::optional<fs::path> Resolve(const std::string& rel) const {
        // Only relative names are looked up. The test for ".." is on the plain text, so it refuses
        // even a file name such as "a..b".
        if (rel.empty() || fs::path(rel).is_absolute() || rel.find("..") != std::string::npos)
            return std::nullopt;
        for (const auto& root : roots_)
            if (fs::is_regular_file(root / rel)) return root / rel;
        return std::nullopt;
    }

    // owner is the file blamed when rel is not found, since the fault lies with whatever names it.
    std::optional<std::string> Read(const std::string& rel, const std::string& owner) {
        auto path = Resolve(rel);
        if (!path) {
            Fault(owner, "names \"" + rel + "\", which is in no assets folder");
            return std::nullopt;
        }
        std::ifstream in(*path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return std::move(ss).str();
    }

    void Fault(const std::string& file, std::string message) {
        faults_.push_back({file, std::move(message)});
    }

private:
    const std::vector<fs::path>& roots_;
    std::vector<CatalogueFault>& faults_;
};

}  // namespace

std::vector<CatalogueFault> CheckCatalogue(const std::vector<fs::path>& roots, ContentRules& rules,
                                           CatalogueFigures* figures) {
    std::vector<CatalogueFault> faults;
    CatalogueFigures local;
    // Lets the code below count without null tests. A caller's figures are added to, not cleared,
    // and the reuse test at the end reads the same totals.
    CatalogueFigures& fig = figures ? *figures : local;
    Catalogue cat(roots, faults);
    const std::string self = "catalogue.json";

    auto text = cat.Read(self, "the check");
    if (!text) return faults;
    std::string error;
    auto root = JsonReader::Parse(*text, &error);
    if (!root || !root->is_object()) {
        cat.Fault(self, "is not a JSON object: " + error);
        return faults;
    }

    // Dictionary files as the game finds them, then our word lists.
    const Json& dict = JsonReader::Arr(*root, "dictionary");
    if (dict.empty()) cat.Fault(self, "lists no dictionary files");
    for (const Json& entry : dict) {
        std::string letter = JsonReader::Str(entry, "letterTxt");
        std::string file = JsonReader::Str(entry, "file");
        auto body = cat.Read(file, self);
        if (!body) continue;
        std::map<std::string, std::string> words;
        ParseMeaningText(*body, words);
        for (auto& [w, m] : words) {
            if (w.substr(0, 1) != letter)
                cat.Fault(file, "holds \"" + w + "\", which does not start with \"" + letter + "\"");
            // emplace keeps a meaning that is already there, so for a word in two files the first
            // one listed wins.
            rules.dictionary.emplace(w, m);
        }
    }
    for (auto [name, list] : {std::pair{"dictionary-src/blocked.txt", &rules.blocked},
                              std::pair{"dictionary-src/barred.txt", &rules.barred}}) {
        auto p = cat.Resolve(name);
        if (!p || !ReadWordList(*p, *list, &error)) cat.Fault(name, "cannot be read");
    }
    for (const std::string& w : rules.blocked)
        if (rules.dictionary.count(w)) cat.Fault("dictionary", "accepts the blocked word \"" + w + "\"");

    std::map<std::string, std::string> ids, wheels, targetSets;
    // lastCoins runs on through all packs, while lastWheel starts again in each.
    int lastWheel = 0, lastCoins = 0;
    bool anyList = false;
    const Json& packs = JsonReader::Arr(*root, "packs");
    if (packs.empty()) cat.Fault(self, "has no packs");
    if (JsonReader::Arr(*root, "specialPacks").empty()) cat.Fault(self, "has no special packs");
    for (const Json& pack : packs) {
        std::string packName = JsonReader::Str(pack, "packName");
        lastWheel = 0;  // every pack ramps up its wheels again, from a size of its own
        if (packName.empty()) cat.Fault(self, "a pack has no name");
        if (!IsHexColour(JsonReader::Str(pack, "color")))
            cat.Fault(self, "pack \"" + packName + "\" colour is not \"#RRGGBB\"");
        if (!cat.Resolve(JsonReader::Str(pack, "background")))
            cat.Fault(self, "pack \"" + packName + "\" background is missing");
        for (const Json& category : JsonReader::Arr(pack, "categories")) {
            std::string catName = JsonReader::Str(category, "displayName");
            if (catName.empty()) cat.Fault(self, "a category of \"" + packName + "\" has no name");
            if (!cat.Resolve(JsonReader::Str(category, "background")))
                cat.Fault(self, "category \"" + catName + "\" background is missing");
            int coins = static_cast<int>(JsonReader::Int(category, "coinsAwarded"));
            // Equal pay is accepted, and zero or less is a fault even in the first category.
            if (coins <= 0 || coins < lastCoins)
                cat.Fault(self, "category \"" + catName + "\" pays " + std::to_string(coins) +
                                    " coins, less than the one before");
            // Keeping the maximum means that a low value does not lower the bar: after 20, both a
            // 10 and a following 15 are faults.
            lastCoins = std::max(lastCoins, coins);
            for (const Json& lf : JsonReader::Arr(category, "levelFiles")) {
                std::string file = JsonReader::AsStr(lf);
                auto body = cat.Read(file, self);
                if (!body) continue;
                LevelSummary s;
                for (const LevelFault& f : CheckLevel(*body, rules, &s))
                    cat.Fault(file, std::string(FaultName(f.kind)) + ": " + f.message);
                ++fig.levels;
                anyList = anyList || s.isList;
                int wheel = static_cast<int>(s.letters.size());
                if (wheel < lastWheel)
                    cat.Fault(file, "wheel of " + std::to_string(wheel) +
                                        " letters after one of " + std::to_string(lastWheel) +
                                        " (a pack's ramp never steps back)");
                lastWheel = std::max(lastWheel, wheel);
                // A failed emplace leaves the map as it was, so ids still names the first file for
                // the message. Empty ids are not compared with each other.
                if (!s.id.empty() && !ids.emplace(s.id, file).second)
                    cat.Fault(file, "id \"" + s.id + "\" is also used by " + ids[s.id]);
                // Sorting makes the order of the letters irrelevant: "tac" and "cat" both become
                // "act".
                std::string sorted = s.letters;
                std::sort(sorted.begin(), sorted.end());
                if (!wheels.emplace(sorted, file).second)
                    cat.Fault(file, "same wheel letters as " + wheels[sorted]);
                std::vector<std::string> t = s.targets;
                std::sort(t.begin(), t.end());
                std::string key;
                // The space after each word keeps different lists apart: without it "an", "tear"
                // and "ant", "ear" would both give "antear".
                for (const auto& w : t) key += w + " ";
                if (!targetSets.emplace(key, file).second)
                    cat.Fault(file, "same targets as " + targetSets[key]);
                for (const auto& w : s.targets) ++fig.targetUses[w];
                ++fig.levelsPerWheelSize[wheel];
                ++fig.levelsPerWordCount[static_cast<int>(s.targets.size())];
                ++fig.levelsPerGridSize[s.isList ? std::string("list")
                                                 : std::to_string(s.rows) + "x" +
                                                       std::to_string(s.cols)];
                ++fig.levelsPerBonusCount[s.bonusWords];
                fig.bonusTotal += s.bonusWords;
            }
        }
    }
    if (!anyList) cat.Fault(self, "has no list level");
    // The file names were needed only for the messages above, so the figures get just the keys.
    for (const auto& [key, file] : wheels) fig.wheels.insert(key);
    for (const auto& [key, file] : targetSets) fig.targetSets.insert(key);
    // Done after all levels, so an overused word gives one fault with its final count. A count
    // equal to the limit still passes.
    for (const auto& [w, n] : fig.targetUses)
        if (n > kMaxTargetReuse)
            cat.Fault(self, "target \"" + w + "\" is used in " + std::to_string(n) +
                                " levels (at most " + std::to_string(kMaxTargetReuse) + ")");
    return faults;
}

}  // namespace brenvik
