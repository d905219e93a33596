// A level file: parsing, the content check, and everything a playable level feeds (its saved
// state, its look-ups).
// seeds: assets/levels tests/fixtures/core_small/levels tests/fixtures/playfield_small/levels tests/fixtures/hostile/levels
#include "core/level_data.h"
#include "core/level_save_data.h"
#include "fuzz_support.h"
#include "platform/json_reader.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    LevelData level{std::string(fuzz::Text(data, size))};
    if (!level.ContentErrors().empty()) return 0;  // the game leaves such a level out
    LevelSaveData state(level);
    for (const WordData& w : level.Words()) {
        level.GetLevelWordData(w.Word);
        int letter = 0;
        level.GetLevelWordData(w.BoardRowStartIndex, w.BoardColStartIndex, letter);
        level.GetLevelWordData(w.IsVerticalOnBoard, w.BoardRowEndIndex, w.BoardColEndIndex);
    }
    Json saved = state.Save();
    LevelSaveData back(*JsonReader::Parse(JsonText(saved)));
    return 0;
}
