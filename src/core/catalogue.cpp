#include "core/catalogue.h"

#include <unordered_map>

#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik {
namespace {

using Problems = std::vector<std::string>;

// A null list drops the note; parsing goes on the same either way.
void Note(Problems* problems, std::string what) {
    if (problems) problems->push_back(std::move(what));
}

// The array under key; a key that is there with another type is a problem.
const Json& ArrayOf(const Json& node, const char* key, const std::string& where, Problems* problems) {
    if (const Json* v = JsonReader::Find(node, key); v && !v->is_array())
        Note(problems, where + ": \"" + key + "\" is not an array");
    return JsonReader::Arr(node, key);
}

std::vector<PackInfo> ParsePacks(const Json& arr, const std::string& listName, Problems* problems) {
    std::vector<PackInfo> packs;
    for (const Json& p : arr) {
        // The number is the place the pack will take in the result, not its place in the array:
        // after two good packs and a bad third entry, the fourth entry is also called 3.
        std::string where = listName + " " + std::to_string(packs.size() + 1);
        if (!p.is_object()) {
            Note(problems, where + " is not an object; left out");
            continue;
        }
        PackInfo pack;
        pack.packName = JsonReader::Str(p, "packName");
        std::string color = JsonReader::Str(p, "color");
        pack.color = color.empty() ? Color::White() : Color::FromHex(color.c_str());
        pack.background = JsonReader::Str(p, "background");
        for (const Json& c : ArrayOf(p, "categories", where, problems)) {
            std::string catWhere = where + " category " + std::to_string(pack.categoryInfos.size() + 1);
            if (!c.is_object()) {
                Note(problems, catWhere + " is not an object; left out");
                continue;
            }
            CategoryInfo cat;
            cat.displayName = JsonReader::Str(c, "displayName");
            // An absent key is no problem and leaves the field's default; a negative or
            // non-integer value leaves it too, but with a note.
            if (const Json* coins = JsonReader::Find(c, "coinsAwarded")) {
                std::optional<int> n = JsonReader::IntValue(*coins);
                if (n && *n >= 0)
                    cat.coinsAwarded = *n;
                else
                    Note(problems, catWhere + ": \"coinsAwarded\" is not a count of coins; 0 used");
            }
            cat.background = JsonReader::Str(c, "background");
            for (const Json& f : ArrayOf(c, "levelFiles", catWhere, problems)) {
                if (f.is_string() && !f.get<std::string>().empty())
                    cat.levelFiles.push_back(f.get<std::string>());
                else
                    Note(problems, catWhere + ": a level file entry that is not a path; left out");
            }
            pack.categoryInfos.push_back(std::move(cat));
        }
        packs.push_back(std::move(pack));
    }
    return packs;
}

}  // namespace

CatalogueConfig ParseCatalogueConfig(const Json& root, Problems* problems) {
    CatalogueConfig config;
    if (!root.is_object()) Note(problems, "the catalogue is not a JSON object");
    config.packInfos = ParsePacks(ArrayOf(root, "packs", "catalogue", problems), "pack", problems);
    config.specialpackInfos =
        ParsePacks(ArrayOf(root, "specialPacks", "catalogue", problems), "special pack", problems);
    for (const Json& d : ArrayOf(root, "dictionary", "catalogue", problems)) {
        ExtraFileArr file;
        file.letterTxt = JsonReader::Str(d, "letterTxt");
        file.fileRef = JsonReader::Str(d, "file");
        if (file.letterTxt.empty() || file.fileRef.empty()) {
            Note(problems, "a dictionary entry without \"letterTxt\" and \"file\"; left out");
            continue;
        }
        config.ExtraWordFileArr.push_back(std::move(file));
    }
    return config;
}

// Nullopt means there is no usable catalogue at all: not found, unreadable or not an object.
// Faulty entries are logged and the remainder is still returned.
std::optional<CatalogueConfig> LoadCatalogueConfig(const AssetRoots& roots) {
    auto path = ResolveAsset(roots, "catalogue.json");
    if (!path) {
        Log::Error("catalogue.json not found in any asset folder");
        return std::nullopt;
    }
    auto text = ReadAsset(roots, "catalogue.json");
    std::string error;
    auto root = text ? JsonReader::Parse(*text, &error) : std::nullopt;
    if (!root || !root->is_object()) {
        Log::Error(path->string() + ": cannot read catalogue: " +
                   (error.empty() ? std::string("not a JSON object") : error));
        return std::nullopt;
    }
    std::vector<std::string> problems;
    CatalogueConfig config = ParseCatalogueConfig(*root, &problems);
    for (const std::string& p : problems) Log::Error(path->string() + ": " + p);
    return config;
}

namespace {
// rereader: null keeps each level's text; else the levels read their files again through it.
// checks: verdicts of earlier starts (only with a rereader, since a level taken on an earlier
// verdict has no text of its own).
void FillLevelDatas(std::vector<PackInfo>& packInfos, const LevelFileReader& read,
                    const std::shared_ptr<const LevelFileReader>& rereader, LevelCheckCache* checks) {
    std::unordered_map<std::string, std::string> fileOfId;  // level id -> the file that has it
    int g = 1;
    for (size_t i = 0; i < packInfos.size(); ++i) {
        int p = 1;
        for (size_t j = 0; j < packInfos[i].categoryInfos.size(); ++j) {
            CategoryInfo& cat = packInfos[i].categoryInfos[j];
            cat.LevelDatas.clear();
            cat.LevelDatas.reserve(cat.levelFiles.size());
            for (const std::string& file : cat.levelFiles) {
                std::optional<LevelCheckCache::Stamp> stamp = checks ? checks->Look(file) : std::nullopt;
                std::string id;
                std::optional<std::string> text;
                if (const std::string* known = stamp ? checks->KnownId(file, *stamp) : nullptr) {
                    id = *known;
                } else {
                    text = read(file);
                    if (!text) {
                        Log::Error(file + ": level file missing or unreadable; left out of '" +
                                   cat.displayName + "'");
                        continue;
                    }
                    LevelData probe(*text);
                    probe.sourcePath = file;
                    probe.ParseLevelFile();  // logs a file it cannot read at all itself
                    if (!probe.ContentErrors().empty()) {
                        if (!probe.ParseError().empty()) continue;
                        std::string why;
                        for (const std::string& e : probe.ContentErrors())
                            why += (why.empty() ? "" : "; ") + e;
                        Log::Error(file + ": level cannot be played (" + why + "); left out of '" +
                                   cat.displayName + "'");
                        continue;
                    }
                    id = probe.Id();
                    if (stamp) checks->Remember(file, std::move(*stamp), id);
                }
                auto [seen, fresh] = fileOfId.emplace(id, file);
                if (!fresh) {
                    Log::Error(file + ": level id '" + id + "' is already the id of " +
                               seen->second + " (they would share progress); left out of '" +
                               cat.displayName + "'");
                    continue;
                }
                int k = static_cast<int>(cat.LevelDatas.size());
                LevelData& level = cat.LevelDatas.emplace_back(rereader || !text ? std::string() : std::move(*text));
                if (rereader) level.textSource = [rereader, file] { return (*rereader)(file); };
                level.sourcePath = file;
                level.PackIndex = static_cast<int>(i);
                level.CategoryIndex = static_cast<int>(j);
                level.LevelIndex = k;
                level.GameLevelNumber = g + k;
                level.PackLevelNumber = p + k;
                level.CategoryLevelNumber = k + 1;
            }
            g += static_cast<int>(cat.LevelDatas.size());
            p += static_cast<int>(cat.LevelDatas.size());
        }
    }
    if (checks) checks->Save();
}

}  // namespace

void CreateCategoryLevelDatas(std::vector<PackInfo>& packInfos, const LevelFileReader& read) {
    FillLevelDatas(packInfos, read, nullptr, nullptr);
}

void CreateCategoryLevelDatas(std::vector<PackInfo>& packInfos,
                              std::shared_ptr<const LevelFileReader> read, LevelCheckCache* checks) {
    if (read) FillLevelDatas(packInfos, *read, read, checks);
}

void CreateWordAndMeaningDatas(std::vector<ExtraFileArr>& files, const AssetRoots& roots) {
    for (ExtraFileArr& file : files) {
        const std::optional<std::filesystem::path> path = ResolveAsset(roots, file.fileRef);
        std::optional<std::string> text = path ? ReadFile(*path) : std::nullopt;
        if (!text) Log::Error(file.fileRef + ": dictionary file missing or unreadable");
        file.wordDatas.clear();
        file.wordDatas.emplace_back(text ? std::move(*text) : std::string());
        file.wordDatas.front().sourcePath = file.fileRef;
        if (text) file.wordDatas.front().sourceFile = *path;
        file.wordDatas.front().Parse();
    }
}

// Indexes count from 0, so a category of 3 levels accepts 0 to 2; anything outside gives null. The
// result points into LevelDatas and is not owned by the caller.
LevelData* GetLevelData(std::vector<PackInfo>& packInfos, int packIndex, int categoryIndex,
                        int levelIndex) {
    if (packIndex < 0 || categoryIndex < 0 || levelIndex < 0) return nullptr;
    if (static_cast<size_t>(packIndex) >= packInfos.size()) return nullptr;
    auto& cats = packInfos[packIndex].categoryInfos;
    if (static_cast<size_t>(categoryIndex) >= cats.size()) return nullptr;
    auto& levels = cats[categoryIndex].LevelDatas;
    if (static_cast<size_t>(levelIndex) >= levels.size()) return nullptr;
    return &levels[levelIndex];
}

}  // namespace brenvik
