// Popup transitions of the game scene "Main_Grid" (headless engine, shipped content, the game
// screen behind), opened and closed frame by frame at 60 Hz: the slowest and the mean frame
// against the 16.7 ms of a 60 Hz display, the frames a transition lasts, and the frames in
// which its card stood still (0: it moves on every frame, nothing is skipped or frozen).
//
// Each frame is drawn either into a renderer that takes the meshes and rasterises nothing, as
// a GPU takes them (software:0, the game's own work per frame: update, layout, meshes), or by
// the software renderer (software:1, SDL rasterising the changed areas on the CPU, as the
// window's software fallback and headless runs do). Screens: a phone's 1080x1920 and the
// window's default 540x960.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "platform/canvas_group.h"
#include "platform/rect_transform.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "playfield/popup.h"
#include "shell/popup_manager.h"

namespace brenvik {
namespace {

// One game at a time, made again when a benchmark wants another screen size.
HeadlessGame* GameOfSize(int width, int height) {
    static std::unique_ptr<HeadlessGame> game;
    static int w = 0, h = 0;
    if (!game || w != width || h != height) {
        game.reset();
        game = std::make_unique<HeadlessGame>(
            HeadlessGame::Options{.name = "bench-popups",
                                  .roots = {BRENVIK_SOURCE_ASSETS, BRENVIK_BUILD_ASSETS},
                                  .width = width,
                                  .height = height});
        w = width;
        h = height;
        if (!game->ok()) return nullptr;
        game->engine().SetDrawEveryFrame(false);
        game->Frames(90);  // the launch is over, the home screen at rest
    }
    return game->ok() ? game.get() : nullptr;
}

struct PopupCase {
    const char* id;
    std::vector<int> numbers;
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

// Args: popup, software, screen width (height = 16/9 of it). Width last: the benchmark library
// varies the first argument fastest, so the game is made once per size.
void BM_PopupTransition(benchmark::State& state) {
    const int width = static_cast<int>(state.range(2));
    HeadlessGame* game = GameOfSize(width, width * 16 / 9);
    if (!game) return state.SkipWithError("the game scene could not be built");
    Engine& engine = game->engine();
    const PopupCase& c = PopupCases()[static_cast<size_t>(state.range(0))];
    const bool software = state.range(1) != 0;
    PopupManager* popups = PopupManager::Instance();
    Popup* popup = popups ? popups->GetPopupById(c.id) : nullptr;
    if (!popup || !popup->animContainer) return state.SkipWithError("no such popup");
    state.SetLabel(std::string(c.id) + (software ? " software" : " meshes only"));
    MeshTaker taker;
    engine.DrawFull();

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
            engine.StepFixed();
            if (software) {
                engine.Draw();
            } else {
                taker.BeginFrame();
                DrawScene(game->scene(), taker, engine.mapping());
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
        run([&] { popups->OpenWithNumbers(c.id, c.numbers); });
        run([&] { popup->Cancel(); });
    }
    game->Frames(10);
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["budget_ms"] = budget;
    state.counters["frames_over_budget"] = static_cast<double>(over);
    state.counters["frames_per_transition"] =
        transitions ? static_cast<double>(transitionFrames) / static_cast<double>(transitions) : 0;
    state.counters["still_frames"] = static_cast<double>(still);
}
BENCHMARK(BM_PopupTransition)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {1080, 540}})
    ->ArgNames({"popup", "software", "width"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brenvik

BENCHMARK_MAIN();
