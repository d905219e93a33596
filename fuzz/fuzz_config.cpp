// The game's configuration file.
// seeds: assets/config tests/fixtures/core_small/config tests/fixtures/playfield_small/config tests/fixtures/hostile/config
#include "core/game_config.h"
#include "fuzz_support.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto root = JsonReader::Parse(fuzz::Text(data, size));
    if (!root) return 0;
    GameConfig config = GameConfig::FromJson(*root);
    // Whatever was accepted as the save name stays a plain name.
    FUZZ_REQUIRE(GameConfig::IsPlainSaveFileName(config.saveFileName));
    return 0;
}
