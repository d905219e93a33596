/*
 * Checks level folders by listing their files: one folder of daily levels, or a folder of themed
 * packs described by packs.json. Both entry points hand each level to a SetChecker, which runs
 * CheckLevel, looks for repeats and adds to the figures, and then apply their own tests of wheel
 * size or theme. The wheels and target sets in taken belong to the caller and grow with each level
 * read, so the order of calls decides which of two equal levels is reported. Ids are compared
 * within one call only.
 */
#include "level_check/folder_checker.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "content/word_lists.h"
#include "core/level_data.h"
#include "platform/json_reader.h"

namespace brenvik {
namespace fs = std::filesystem;
namespace {

std::vector<fs::path> FilesWithExtension(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list instead of an exception, and the
    // callers report it through their tests on the number of files.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    // Directory order is unspecified. Sorting keeps the fault list the same from run to run and
    // settles which of two duplicates gets the blame.
    std::sort(out.begin(), out.end());
    return out;
}

// generic_string gives forward slashes on every platform, like the names built by hand with "/"
// further down.
std::string Relative(const fs::path& file, const fs::path& base) {
    return fs::relative(file, base).generic_string();
}

// Checks one level file of a set and counts it in the figures.
struct SetChecker {
    const ContentRules& rules;
    TakenLevels& taken;
    CatalogueFigures& fig;
    std::vector<CatalogueFault>& faults;
    const fs::path& base;
    std::map<std::string, std::string> ids;

    // Returns false only when the file cannot be read. A level with faults is still counted and
    // returns true, so the callers go on with their own tests.
    bool Level(const fs::path& file, LevelSummary& s, std::string& text) {
        std::string rel = Relative(file, base), error;
        if (!ReadTextFile(file, text, &error)) {
            faults.push_back({rel, error});
            return false;
        }
        for (const LevelFault& f : CheckLevel(text, rules, &s))
            faults.push_back({rel, std::string(FaultName(f.kind)) + ": " + f.message});
        ++fig.levels;
        if (!s.id.empty() && !ids.emplace(s.id, rel).second)
            faults.push_back({rel, "id \"" + s.id + "\" is also used by " + ids[s.id]});
        std::string sorted = s.letters;
        std::sort(sorted.begin(), sorted.end());
        // insert tests and records in one step, so a level is also compared with those that
        // earlier calls left in taken.
        if (!taken.wheels.insert(sorted).second)
            faults.push_back({rel, "wheel \"" + s.letters + "\" repeats another level's"});
        std::vector<std::string> t = s.targets;
        std::sort(t.begin(), t.end());
        std::string key;
        // Sorted words, each followed by a space: "dog", "cat" gives "cat dog ". CheckCatalogue
        // builds the keys in its figures the same way, so change both together if the sets are to
        // stay comparable.
        for (const auto& w : t) key += w + " ";
        if (!taken.targetSets.insert(key).second)
            faults.push_back({rel, "its targets repeat another level's"});
        for (const auto& w : s.targets) ++fig.targetUses[w];
        int wheel = static_cast<int>(s.letters.size());
        ++fig.levelsPerWheelSize[wheel];
        ++fig.levelsPerWordCount[static_cast<int>(s.targets.size())];
        ++fig.levelsPerGridSize[s.isList ? std::string("list")
                                         : std::to_string(s.rows) + "x" + std::to_string(s.cols)];
        ++fig.levelsPerBonusCount[s.bonusWords];
        fig.bonusTotal += s.bonusWords;
        return true;
    }
};

bool IsHexColour(const std::string& s) {
    return s.size() == 7 && s[0] == '#' &&
           std::all_of(s.begin() + 1, s.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Lets a colour file end in a line feed: "#1a2b3c" plus a line break still passes IsHexColour.
// Text of white space alone becomes empty.
std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

}  // namespace

// Empty for a level that is not a grid, and for a grid where the lookup at 0, 0 finds no word.
std::string ShareWord(const std::string& levelText) {
    LevelData level(levelText);
    if (level.LevelType() != LevelData::Type::Grid) return {};
    int letterIndex = 0;
    const WordData* w = level.GetLevelWordData(0, 0, letterIndex);
    return w ? w->Word : std::string();
}

std::vector<CatalogueFault> CheckDailyFolder(const fs::path& dir, const ContentRules& rules,
                                             TakenLevels& taken, int minLetters, int maxLetters,
                                             CatalogueFigures* figures) {
    std::vector<CatalogueFault> faults;
    CatalogueFigures local;
    // The braces matter: aggregate initialisation keeps the temporary from parent_path() alive as
    // long as check. With parentheses or a constructor, the reference base would dangle.
    SetChecker check{rules, taken, figures ? *figures : local, faults, dir.parent_path(), {}};
    std::vector<fs::path> files = FilesWithExtension(dir, ".json");
    if (files.empty()) faults.push_back({dir.filename().string(), "holds no level files"});
    for (const fs::path& file : files) {
        LevelSummary s;
        std::string text;
        if (!check.Level(file, s, text)) continue;
        int n = static_cast<int>(s.letters.size());
        // Both limits are inclusive.
        if (n < minLetters || n > maxLetters)
            faults.push_back({Relative(file, dir.parent_path()),
                              "wheel of " + std::to_string(n) + " letters, not " +
                                  std::to_string(minLetters) + " to " + std::to_string(maxLetters)});
    }
    return faults;
}

std::vector<CatalogueFault> CheckSpecialPacks(const fs::path& dir, const ContentRules& rules,
                                              TakenLevels& taken, const ThemeTest& themed,
                                              CatalogueFigures* figures) {
    std::vector<CatalogueFault> faults;
    CatalogueFigures local;
    SetChecker check{rules, taken, figures ? *figures : local, faults, dir.parent_path(), {}};
    const std::string index = dir.filename().string() + "/packs.json";
    std::string text, error;
    if (!ReadTextFile(dir / "packs.json", text, &error)) {
        faults.push_back({index, error});
        return faults;
    }
    auto root = JsonReader::Parse(text, &error);
    // A failed parse becomes an empty array, so one fault covers both cases and the loop below
    // does not run.
    const Json& packs = root ? JsonReader::Arr(*root, "packs") : Json::array();
    if (!root || packs.empty()) faults.push_back({index, "lists no packs " + error});
    for (const Json& pack : packs) {
        std::string folder = JsonReader::Str(pack, "folder");
        std::string name = JsonReader::Str(pack, "itemName");
        std::string expected;
        // Drops the spaces and lowers the rest: a pack named "Wild Cats" must have the folder
        // "wildcats".
        for (char c : name)
            if (c != ' ') expected += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Separators and dots are refused even if the name holds them, so folder names a direct
        // child of dir. A bad folder skips the pack's remaining tests.
        if (folder.empty() || folder != expected || folder.find_first_of("/\\.") != std::string::npos) {
            faults.push_back({index, "pack \"" + name + "\" has folder \"" + folder +
                                         "\", not its name without spaces in lower case"});
            continue;
        }
        fs::path pdir = dir / folder;
        std::string rel = dir.filename().string() + "/" + folder;
        // The game takes the first picture and the first text file it lists: one of each.
        auto pictures = FilesWithExtension(pdir, ".png");
        auto texts = FilesWithExtension(pdir, ".txt");
        if (pictures.size() != 1) faults.push_back({rel, "wants exactly one picture (*.png)"});
        if (texts.size() != 1) {
            faults.push_back({rel, "wants exactly one colour file (*.txt)"});
        } else {
            std::string colour;
            ReadTextFile(texts.front(), colour, &error);
            if (!IsHexColour(Trimmed(colour)))
                faults.push_back({Relative(texts.front(), dir.parent_path()),
                                  "holds \"" + Trimmed(colour) + "\", not \"#RRGGBB\""});
        }
        std::vector<std::string> lexFiles;
        for (const Json& f : JsonReader::Arr(pack, "lexFiles")) lexFiles.push_back(JsonReader::AsStr(f));
        auto levels = FilesWithExtension(pdir, ".json");
        if (levels.empty()) faults.push_back({rel, "holds no level files"});
        if (static_cast<int>(levels.size()) != JsonReader::Int(pack, "levels"))
            faults.push_back({rel, "holds " + std::to_string(levels.size()) +
                                       " levels, packs.json says " +
                                       std::to_string(JsonReader::Int(pack, "levels"))});
        for (const fs::path& file : levels) {
            LevelSummary s;
            std::string body;
            // Level runs first, so files are counted and compared even when no theme test is
            // given.
            if (!check.Level(file, s, body) || !themed) continue;
            size_t inTheme = std::count_if(s.targets.begin(), s.targets.end(),
                                           [&](const std::string& w) { return themed(lexFiles, w); });
            std::string frel = Relative(file, dir.parent_path());
            // Doubling avoids rounding half of an odd count: 3 of 7 gives 6 < 7, a fault, while 4
            // of 8 gives 8 < 8 and passes. A level without targets passes too.
            if (2 * inTheme < s.targets.size())
                faults.push_back({frel, std::to_string(inTheme) + " of " +
                                            std::to_string(s.targets.size()) +
                                            " targets are theme words, fewer than half"});
            std::string shown = ShareWord(body);
            // An empty word is a fault of its own here, tested before themed is asked. List levels
            // are exempt.
            if (!s.isList && (shown.empty() || !themed(lexFiles, shown)))
                faults.push_back({frel, "the word its share step shows (\"" + shown +
                                            "\") is not a theme word"});
        }
    }
    return faults;
}

}  // namespace brenvik
