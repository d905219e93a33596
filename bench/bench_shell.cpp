// The application shell in the game scene "Main_Grid" built in process as the game builds it
// (headless engine, shipped catalogue of 10 packs of 5 categories of 20 levels, 1080x1920):
//  - a screen switch: the switch itself and the first frame of its transition (update and
//    layout);
//  - rebuilding the pack list (every pack with its category items) and the level list of one
//    category of 20, once the pools are warm: time per rebuild (with and without the layout
//    that follows) and the objects the scene made meanwhile, which must be 0.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_scene.h"
#include "app/launch_scene.h"
#include "core/game_controller.h"
#include "platform/app_paths.h"
#include "platform/asset_paths.h"
#include "platform/engine.h"
#include "platform/layout_pass.h"
#include "platform/scene.h"
#include "shell/screen_manager.h"
#include "shell/ui_controller.h"

namespace brenvik {
namespace {
namespace fs = std::filesystem;

class Shell {
  public:
    static Shell& Shared() {
        static Shell shell;
        return shell;
    }
    bool ok() const { return ok_; }
    Engine& engine() { return *engine_; }
    Scene& scene() { return *engine_->scene(); }
    ScreenManager& screens() { return *ScreenManager::Instance(); }
    UIController& ui() { return *UIController::Instance(); }
    GameController& game() { return *GameController::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->StepFixed();
    }

  private:
    Shell() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
        dataDir_ = fs::temp_directory_path() / ("brenvik-bench-shell-" + std::to_string(getpid()));
        fs::create_directories(dataDir_);
        AppPaths::SetDataDir(dataDir_);
        AssetPaths::SetRoots({BRENVIK_SOURCE_ASSETS, BRENVIK_BUILD_ASSETS});
        SetGameSceneSeed(1);
        EngineOptions o;
        o.headless = true;
        o.width = 1080;
        o.height = 1920;
        engine_ = std::make_unique<Engine>(o);
        std::string error;
        if (!engine_->Init(&error)) return;
        engine_->SetDrawEveryFrame(false);
        engine_->RegisterScene(kGameSceneName, BuildGameScene);
        engine_->LoadScene(kGameSceneName);
        Frames(2);
        ok_ = UIController::Instance() && ScreenManager::Instance() && GameController::Instance() &&
              game().packInfos.size() >= 10;
    }
    ~Shell() {
        if (engine_) {
            if (!engine_->quitting()) engine_->Quit();
            engine_.reset();
        }
        SDL_Quit();
        std::error_code ec;
        if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
    }
    fs::path dataDir_;
    std::unique_ptr<Engine> engine_;
    bool ok_ = false;
};

void BM_ScreenSwitch(benchmark::State& state) {
    Shell& s = Shell::Shared();
    if (!s.ok()) return state.SkipWithError("the game scene could not be built");
    bool forward = true;
    for (auto _ : state) {
        if (forward)
            s.screens().Show("pack");
        else
            s.screens().Back();
        s.engine().StepFixed();
        state.PauseTiming();
        s.Frames(25);  // the rest of the transition
        forward = !forward;
        state.ResumeTiming();
    }
    s.screens().Home();
    s.Frames(25);
}
BENCHMARK(BM_ScreenSwitch)->Unit(benchmark::kMicrosecond);

// Rebuilds one of the lists; with layout, the layout pass that places it follows.
template <class Rebuild>
void RunRebuilds(benchmark::State& state, Rebuild rebuild, bool layout) {
    Shell& s = Shell::Shared();
    if (!s.ok()) return state.SkipWithError("the game scene could not be built");
    UIController& ui = s.ui();
    ui.selectedPackInfo = &s.game().packInfos[0];
    ui.selectedCategoryInfo = &s.game().packInfos[0].categoryInfos[0];
    for (int i = 0; i < 3; ++i) rebuild(ui);  // the pools grow once
    RunLayout(s.scene());
    const size_t before = s.scene().objectCount();
    for (auto _ : state) {
        rebuild(ui);
        if (layout) RunLayout(s.scene());
    }
    const size_t after = s.scene().objectCount();
    state.counters["objects_made"] = static_cast<double>(after) - static_cast<double>(before);
    state.counters["scene_objects"] = static_cast<double>(after);
}

void BM_PackListRebuild(benchmark::State& state) {
    RunRebuilds(state, [](UIController& ui) { ui.UpdatePackListItems(); }, state.range(0) != 0);
    state.counters["packs"] = static_cast<double>(Shell::Shared().ui().PackItems().size());
}
BENCHMARK(BM_PackListRebuild)->Arg(0)->Arg(1)->ArgName("layout")->Unit(benchmark::kMicrosecond);

void BM_LevelListRebuild(benchmark::State& state) {
    RunRebuilds(state, [](UIController& ui) { ui.UpdateLevelListItems(); }, state.range(0) != 0);
    state.counters["levels"] = static_cast<double>(Shell::Shared().ui().LevelItems().size());
}
BENCHMARK(BM_LevelListRebuild)->Arg(0)->Arg(1)->ArgName("layout")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brenvik

BENCHMARK_MAIN();
