// A dictionary file: its lines, their cleaning and the look-up index over them.
// seeds: tests/fixtures/core_small/dictionary tests/fixtures/playfield_small/dictionary tests/fixtures/hostile/dictionary assets/dictionary
#include "core/dictionary.h"
#include "fuzz_support.h"
#include "platform/json_reader.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    wordNMean file{std::string(fuzz::Text(data, size))};
    for (size_t i = 0; i < file.size(); ++i) {
        const ExtWordData e = file.Entry(i);
        FUZZ_REQUIRE(file.GetLevelWordData(e.word) == file.LinearLookup(e.word));
        // Meanings are printed in the driver's state: that must never throw.
        JsonText(Json::array({e.word, e.meaning}));
    }
    return 0;
}
