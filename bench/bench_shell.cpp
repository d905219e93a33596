// The application shell in the game scene "Main_Grid" built in process as the game builds it
// (headless engine, shipped catalogue of 10 packs of 5 categories of 20 levels, 1080x1920):
//  - a screen switch: the switch itself and the first frame of its transition (update and
//    layout);
//  - rebuilding the pack list (every pack with its category items) and the level list of one
//    category of 20, once the pools are warm: time per rebuild (with and without the layout
//    that follows) and the objects the scene made meanwhile, which must be 0.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/headless_game.h"
#include "core/game_controller.h"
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
    Shell() : game_({.name = "bench-shell"}), engine_(&game_.engine()) {
        if (!game_.ok()) return;
        engine_->SetDrawEveryFrame(false);
        Frames(2);
        ok_ = UIController::Instance() && ScreenManager::Instance() && GameController::Instance() &&
              game().packInfos.size() >= 10;
    }
    HeadlessGame game_;
    Engine* engine_;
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
    // As on the pack screen, where the list is rebuilt at once.
    RunRebuilds(state, [](UIController& ui) {
        ui.UpdatePackListItems();
        ui.BuildPackListIfStale();
    }, state.range(0) != 0);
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
