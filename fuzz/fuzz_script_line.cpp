// Lines of a driver script against the running game (headless, on the small play-field
// catalogue). Each input is up to 16 lines run by a fresh driver with a budget of 120 frames;
// the game itself carries on from input to input, as a long session would. Lines that would
// write files where the input says (screenshot) or end the game (quit) are skipped.
// seeds: tests/fixtures/fuzz_seeds/script
#include <sstream>

#include "app/game_scene.h"
#include "app/script_driver.h"
#include "fuzz_game.h"

using namespace brenvik;

namespace {

bool Skipped(const std::string& line) {
    std::istringstream in(line);
    std::string first;
    in >> first;
    return first == "screenshot" || first == "quit";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    Engine* engine = fuzz::HeadlessGame();
    if (!engine) return 0;
    engine->SetDrawEveryFrame(true);  // screenshots and taps see what is drawn
    ScriptDriver driver(*engine);
    RegisterGameSceneCommands(driver);
    driver.SetFrameBudget(120);
    std::istringstream lines{std::string(fuzz::Text(data, size))};
    std::ostringstream out;
    int n = 0;
    for (std::string line; n < 16 && std::getline(lines, line); ++n)
        if (!Skipped(line)) driver.Execute(line, out);
    return 0;
}
