#pragma once
// Reading the catalogue configuration (packs, categories, level files, dictionary files) and
// building every category's LevelDatas with the game-wide, pack and category numbering.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/asset_paths.h"
#include "core/dictionary.h"
#include "core/level_check_cache.h"
#include "core/pack_info.h"
#include "platform/json_reader.h"

namespace brenvik {

struct CatalogueConfig {
    std::vector<PackInfo> packInfos;
    std::vector<PackInfo> specialpackInfos;
    std::vector<ExtraFileArr> ExtraWordFileArr;
};

// Reads "packs", "specialPacks" and "dictionary" of a catalogue document. Parts of the wrong
// shape (a pack that is not an object, "levelFiles" that is not an array of texts, a negative
// or non-numeric "coinsAwarded", a dictionary entry without a one-letter "letterTxt" and a
// "file") are left out and named in *problems when given.
CatalogueConfig ParseCatalogueConfig(const Json& root, std::vector<std::string>* problems = nullptr);
// Reads <root>/catalogue.json from the first asset folder holding it; nullopt (and a log line)
// when it is missing or not a JSON object.
std::optional<CatalogueConfig> LoadCatalogueConfig(const AssetRoots& roots);

// Gives the text of a level file by its catalogue path; nullopt when it cannot be read.
using LevelFileReader = std::function<std::optional<std::string>(const std::string& path)>;

// Fills every category's LevelDatas from its levelFiles and numbers them. A file that cannot
// be read, or whose level cannot be played (LevelData::ContentErrors), or whose id an earlier
// level already has (they would share progress), is logged with its path and left out, so the
// levels around it number and play on as if it were not listed. Each file is checked with a
// throw-away parse. This form keeps each level's text for its first use.
void CreateCategoryLevelDatas(std::vector<PackInfo>& packInfos, const LevelFileReader& read);
// The same, but the entries keep no text: each reads its file again through read (which they
// share) when first used, so thousands of levels cost a path each. With checks, a file whose
// verdict an earlier start kept is taken without reading it, and the verdicts are kept again.
void CreateCategoryLevelDatas(std::vector<PackInfo>& packInfos,
                              std::shared_ptr<const LevelFileReader> read, LevelCheckCache* checks = nullptr);

// Reads every dictionary file into its wordDatas and builds its index. A missing file is
// logged and leaves an empty file.
void CreateWordAndMeaningDatas(std::vector<ExtraFileArr>& files, const AssetRoots& roots);

// The catalogue entry at the three indices; nullptr when one is past the end of its list.
LevelData* GetLevelData(std::vector<PackInfo>& packInfos, int packIndex, int categoryIndex,
                        int levelIndex);

}  // namespace brenvik
