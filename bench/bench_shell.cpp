// The application shell in the game scene "Main_Grid" built in process as the game builds it
// (headless engine, shipped catalogue of 10 packs of 5 categories of 20 levels, 1080x1920):
//  - a screen switch: the switch itself and the first frame of its transition (update and
//    layout);
//  - rebuilding the pack list (every pack with its category items) and the level list of one
//    category of 20, once the pools are warm: time per rebuild (with and without the layout
//    that follows) and the objects the scene made meanwhile, which must be 0;
//  - popup transitions (open and close) frame by frame: the slowest and the mean frame
//    against the 16.7 ms of a 60 Hz display, the frames a transition lasts, and the frames in
//    which its card stood still (0: it moves on every frame, nothing is skipped or frozen);
//    with the meshes handed over as to a GPU, and drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "core/game_controller.h"
#include "platform/canvas_group.h"
#include "platform/engine.h"
#include "platform/layout_pass.h"
#include "platform/rect_transform.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "playfield/popup.h"
#include "shell/popup_manager.h"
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

// One popup opened and closed per iteration, every frame stepped and drawn. The frame is
// drawn either into a renderer that takes the meshes and rasterises nothing, as a GPU would
// take them (renderer 0: the game's own work per frame: update, layout, meshes), or by the
// software renderer of headless runs (renderer 1: SDL rasterising the screen's changed areas
// on the CPU, the slowest case there is).
struct PopupCase {
    const char* id;
    PopupValues data;
};
const std::vector<PopupCase>& PopupCases() {
    static const std::vector<PopupCase> cases = {
        {"settings", {}}, {"not_enough_coins", {}}, {"DailyRewardPopup", {20, 100, 120}}};
    return cases;
}

struct MeshTaker : Renderer {
    void BeginFrame() override { ResetCounters(); }
    void DrawMesh(const DrawVertex*, int vertexCount, const int*, int, Texture*) override { CountMesh(vertexCount); }
    void SetClip(const std::optional<PixelRect>&) override {}
    void Present() override {}
    int outputWidth() const override { return 1080; }
    int outputHeight() const override { return 1920; }
};

void BM_PopupTransition(benchmark::State& state) {
    Shell& s = Shell::Shared();
    if (!s.ok()) return state.SkipWithError("the game scene could not be built");
    const PopupCase& c = PopupCases()[static_cast<size_t>(state.range(0))];
    const bool software = state.range(1) != 0;
    PopupManager* popups = PopupManager::Instance();
    Popup* popup = popups ? popups->GetPopupById(c.id) : nullptr;
    if (!popup || !popup->animContainer) return state.SkipWithError("no such popup");
    state.SetLabel(std::string(c.id) + (software ? " software" : " meshes only"));
    MeshTaker taker;
    s.engine().DrawFull();

    using Ms = std::chrono::duration<double, std::milli>;
    const double budget = 1000.0 / 60.0;
    double worst = 0, total = 0;
    long frames = 0, still = 0, over = 0, transitionFrames = 0, transitions = 0;
    // The frames of one transition (its duration at 60 Hz, and two more), each timed and
    // checked for movement of the card (scale) or its backdrop (alpha).
    auto run = [&](auto&& start) {
        float lastScale = popup->animContainer->localScale.x, lastAlpha = -1;
        start();
        const CanvasGroup* fader = popup->gameObject().GetComponent<CanvasGroup>();
        const int count = static_cast<int>(popup->animDuration * 60.0f + 0.5f);
        for (int i = 0; i < count + 2; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            s.engine().StepFixed();
            if (software) {
                s.engine().Draw();
            } else {
                taker.BeginFrame();
                DrawScene(s.scene(), taker, s.engine().mapping());
                taker.Present();
            }
            const double ms = Ms(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
            total += ms;
            over += ms > budget;
            ++frames;
            const float scale = popup->animContainer->localScale.x;
            const float alpha = fader ? fader->alpha : 1;
            if (i < count) {
                still += scale == lastScale && alpha == lastAlpha;
                ++transitionFrames;
            }
            lastScale = scale;
            lastAlpha = alpha;
        }
        ++transitions;
    };
    for (auto _ : state) {
        run([&] { popups->Show(c.id, c.data); });
        run([&] { popup->Hide(true); });
    }
    s.Frames(10);
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["budget_ms"] = budget;
    state.counters["frames_over_budget"] = static_cast<double>(over);
    state.counters["frames_per_transition"] =
        transitions ? static_cast<double>(transitionFrames) / static_cast<double>(transitions) : 0;
    state.counters["still_frames"] = static_cast<double>(still);
}
BENCHMARK(BM_PopupTransition)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"popup", "software"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brenvik

BENCHMARK_MAIN();
