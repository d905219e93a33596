// Lines of a driver script against the running game (headless, on the small play-field
// catalogue). Each input is up to 16 lines run by a fresh driver with a budget of 120 frames;
// the game itself carries on from input to input, as a long session would. Lines that would
// write files where the input says (screenshot) or end the game (quit) are skipped.
// seeds: tests/fixtures/fuzz_seeds/script
#include <SDL.h>

#include <memory>
#include <sstream>

#include "app/game_scene.h"
#include "app/launch_scene.h"
#include "app/script_driver.h"
#include "fuzz_support.h"
#include "platform/app_paths.h"
#include "platform/asset_paths.h"
#include "platform/engine.h"

using namespace brenvik;

namespace {

Engine* Game() {
    static std::unique_ptr<Engine> engine = [] {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        AppPaths::SetDataDir(fuzz::ScratchFolder() / "data");
        AssetPaths::SetRoots({std::filesystem::path(BRENVIK_FIXTURES) / "playfield_small"});
        SetGameSceneSeed(1);
        EngineOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        auto e = std::make_unique<Engine>(o);
        std::string error;
        if (!e->Init(&error)) return std::unique_ptr<Engine>();
        e->RegisterScene(kGameSceneName, BuildGameScene);
        e->LoadScene(kGameSceneName);
        e->StepFixed();
        return e;
    }();
    return engine.get();
}

bool Skipped(const std::string& line) {
    std::istringstream in(line);
    std::string first;
    in >> first;
    return first == "screenshot" || first == "quit";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    Engine* engine = Game();
    if (!engine) return 0;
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
