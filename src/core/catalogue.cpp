#include "core/catalogue.h"

#include "platform/log.h"

namespace brenvik {
namespace {

std::vector<PackInfo> ParsePacks(const Json& arr) {
    std::vector<PackInfo> packs;
    for (const Json& p : arr) {
        PackInfo pack;
        pack.packName = JsonReader::Str(p, "packName");
        std::string color = JsonReader::Str(p, "color");
        pack.color = color.empty() ? Color::White() : Color::FromHex(color.c_str());
        pack.background = JsonReader::Str(p, "background");
        for (const Json& c : JsonReader::Arr(p, "categories")) {
            CategoryInfo cat;
            cat.displayName = JsonReader::Str(c, "displayName");
            cat.coinsAwarded = static_cast<int>(JsonReader::Int(c, "coinsAwarded"));
            cat.background = JsonReader::Str(c, "background");
            for (const Json& f : JsonReader::Arr(c, "levelFiles"))
                cat.levelFiles.push_back(JsonReader::AsStr(f));
            pack.categoryInfos.push_back(std::move(cat));
        }
        packs.push_back(std::move(pack));
    }
    return packs;
}

// A cheap validity check that builds no document: the level stays unparsed until used.
bool IsJsonObjectText(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos || text[i] != '{') return false;
    return Json::accept(text);
}

}  // namespace

CatalogueConfig ParseCatalogueConfig(const Json& root) {
    CatalogueConfig config;
    config.packInfos = ParsePacks(JsonReader::Arr(root, "packs"));
    config.specialpackInfos = ParsePacks(JsonReader::Arr(root, "specialPacks"));
    for (const Json& d : JsonReader::Arr(root, "dictionary")) {
        ExtraFileArr file;
        file.letterTxt = JsonReader::Str(d, "letterTxt");
        file.fileRef = JsonReader::Str(d, "file");
        config.ExtraWordFileArr.push_back(std::move(file));
    }
    return config;
}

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
    return ParseCatalogueConfig(*root);
}

void CreateCategoryLevelDatas(std::vector<PackInfo>& packInfos, const LevelFileReader& read) {
    int g = 1;
    for (size_t i = 0; i < packInfos.size(); ++i) {
        int p = 1;
        for (size_t j = 0; j < packInfos[i].categoryInfos.size(); ++j) {
            CategoryInfo& cat = packInfos[i].categoryInfos[j];
            cat.LevelDatas.clear();
            cat.LevelDatas.reserve(cat.levelFiles.size());
            for (const std::string& file : cat.levelFiles) {
                std::optional<std::string> text = read(file);
                if (!text) {
                    Log::Error(file + ": level file missing or unreadable; left out of '" +
                               cat.displayName + "'");
                    continue;
                }
                if (!IsJsonObjectText(*text)) {
                    Log::Error(file + ": level file is not a JSON object; left out of '" +
                               cat.displayName + "'");
                    continue;
                }
                int k = static_cast<int>(cat.LevelDatas.size());
                LevelData& level = cat.LevelDatas.emplace_back(std::move(*text));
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
}

void CreateWordAndMeaningDatas(std::vector<ExtraFileArr>& files, const AssetRoots& roots) {
    for (ExtraFileArr& file : files) {
        std::optional<std::string> text = ReadAsset(roots, file.fileRef);
        if (!text) Log::Error(file.fileRef + ": dictionary file missing or unreadable");
        file.wordDatas.clear();
        file.wordDatas.emplace_back(text ? std::move(*text) : std::string());
        file.wordDatas.front().Parse();
    }
}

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
