// The catalogue: its shape, and the catalogue built from it (every level file reads as the
// one level below, so the walk over packs, categories and files is what is exercised).
// seeds: assets/catalogue.json tests/fixtures/core_small/catalogue.json tests/fixtures/playfield_small/catalogue.json tests/fixtures/hostile/catalogue.json
#include "core/catalogue.h"
#include "fuzz_support.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto root = JsonReader::Parse(fuzz::Text(data, size));
    if (!root) return 0;
    std::vector<std::string> problems;
    CatalogueConfig config = ParseCatalogueConfig(*root, &problems);
    int n = 0;
    CreateCategoryLevelDatas(config.packInfos, [&n](const std::string&) -> std::optional<std::string> {
        // Every other file repeats an id, which must be left out.
        return R"({"id":"l)" + std::to_string(n++ / 2) + R"(","type":1,"letters":"cat","words":[{"word":"cat"}]})";
    });
    for (size_t p = 0; p < config.packInfos.size(); ++p) GetLevelData(config.packInfos, static_cast<int>(p), 0, 0);
    return 0;
}
