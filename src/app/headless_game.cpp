#include "app/headless_game.h"

#include <SDL.h>
#include <unistd.h>

#include "app/game_scene.h"
#include "app/launch_scene.h"
#include "online/web_url.h"
#include "platform/app_paths.h"

namespace brenvik {

HeadlessGame::HeadlessGame(Options options) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL: ") + SDL_GetError();
        return;
    }
    sdlStarted_ = true;
    dataDir_ = std::filesystem::temp_directory_path() /
               ("brenvik-" + options.name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    std::filesystem::create_directories(dataDir_, ec);
    AppPaths::SetDataDir(dataDir_);
    if (options.roots.empty()) {
        error_ = "no content folders given";
        return;
    }
    AssetPaths::SetRoots(options.roots);
    SetGameSceneSeed(options.seed);
    if (!options.online.empty() && !StartOnline(options.online)) {
        error_ = "cannot use the online settings " + options.online.string();
        return;
    }
    online_ = !options.online.empty();
    EngineOptions o;
    o.headless = true;
    o.width = options.width;
    o.height = options.height;
    engine_ = std::make_unique<Engine>(o);
    if (!engine_->Init(&error_)) return;
    engine_->RegisterScene(kGameSceneName, BuildGameScene);
    if (!engine_->LoadScene(kGameSceneName)) {
        error_ = "the game scene could not be loaded";
        return;
    }
    ok_ = true;
}

HeadlessGame::~HeadlessGame() {
    if (engine_) {
        if (!engine_->quitting()) engine_->Quit();
        engine_.reset();
    }
    if (online_) StartOnline({});  // the process sends nothing more
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace brenvik
