// Frame cost of the UI engine: layout, mesh building and software drawing of a scene of 500
// widgets holding 1,000 characters of text, on a 1080x1920 headless surface.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/layout_pass.h"
#include "platform/rect_transform.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/sdl_renderer.h"
#include "platform/text.h"

namespace brenvik {
namespace {

// 50 cells in a grid; each cell: a rounded panel, a row and four (disc + five-letter text)
// items: 10 widgets per cell, 500 in all, 200 texts of 5 characters.
struct BenchScene {
    Scene scene;
    std::vector<Text*> texts;
    BenchScene() {
        GameObject& root = scene.CreateObject("root");
        root.transform().StretchToParent();
        auto& grid = root.AddComponent<GridLayoutGroup>();
        grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 5;
        grid.cellSize = {200, 180};
        grid.spacing = {10, 10};
        grid.padding = {15, 15, 20, 20};
        for (int c = 0; c < 50; ++c) {
            GameObject& cell = scene.CreateObject("cell", &root);
            auto& panel = cell.AddComponent<Image>();
            panel.shape = Image::Shape::RoundedRectangle;
            panel.cornerRadius = 20;
            panel.color = {0.2f, 0.4f, 0.8f, 1};
            GameObject& row = scene.CreateObject("row", &cell);
            row.transform().StretchToParent();
            auto& h = row.AddComponent<HorizontalLayoutGroup>();
            h.spacing = 4;
            h.padding = {6, 6, 6, 6};
            for (int k = 0; k < 4; ++k) {
                GameObject& item = scene.CreateObject("item", &row);
                auto& disc = item.AddComponent<Image>();
                disc.shape = Image::Shape::Circle;
                disc.color = {1, 0.8f, 0.2f, 1};
                GameObject& label = scene.CreateObject("label", &item);
                label.transform().StretchToParent();
                auto& t = label.AddComponent<Text>();
                t.text = std::string(1, static_cast<char>('A' + (c + k) % 26)) + "BCDE";
                t.fontSize = 40;
                t.resizeTextForBestFit = true;
                t.resizeTextMinSize = 8;
                t.resizeTextMaxSize = 40;
                t.alignment = TextAnchor::MiddleCenter;
                t.color = Color::Black();
                texts.push_back(&t);
            }
        }
    }
};

void Frame(BenchScene& s, SdlRenderer& r, const ScreenMapping& mapping) {
    RunLayout(s.scene);
    r.BeginFrame();
    DrawScene(s.scene, r, mapping);
    r.Present();
}

// Steady state: nothing changes, meshes stay cached; layout and drawing every frame.
void BM_FrameSteady(benchmark::State& state) {
    BenchScene s;
    auto r = SdlRenderer::CreateHeadless(1080, 1920, nullptr);
    if (!r) {
        state.SkipWithError("no renderer");
        return;
    }
    ScreenMapping mapping = r->mapping();
    Frame(s, *r, mapping);
    for (auto _ : state) Frame(s, *r, mapping);
    state.counters["meshes"] = r->meshesDrawn();
    state.counters["vertices"] = r->verticesDrawn();
}
BENCHMARK(BM_FrameSteady)->Unit(benchmark::kMillisecond);

// Worst case: every text's colour changes each frame, so all 200 text meshes are rebuilt
// (best fit included) before drawing.
void BM_FrameAllTextDirty(benchmark::State& state) {
    BenchScene s;
    auto r = SdlRenderer::CreateHeadless(1080, 1920, nullptr);
    if (!r) {
        state.SkipWithError("no renderer");
        return;
    }
    ScreenMapping mapping = r->mapping();
    Frame(s, *r, mapping);
    int n = 0;
    for (auto _ : state) {
        float shade = static_cast<float>(++n % 2) * 0.1f;
        for (Text* t : s.texts) t->color = {shade, shade, shade, 1};
        Frame(s, *r, mapping);
    }
}
BENCHMARK(BM_FrameAllTextDirty)->Unit(benchmark::kMillisecond);

// Layout and mesh walking with a renderer that draws nothing: the engine's own share.
struct NullRenderer : Renderer {
    void BeginFrame() override {}
    void DrawMesh(const DrawVertex*, int, const int*, int, Texture*) override {}
    void SetClip(const std::optional<PixelRect>&) override {}
    void Present() override {}
    int outputWidth() const override { return 1080; }
    int outputHeight() const override { return 1920; }
};
void BM_FrameWithoutRasterising(benchmark::State& state) {
    BenchScene s;
    NullRenderer r;
    ScreenMapping mapping{1080, 1920};
    RunLayout(s.scene);
    DrawScene(s.scene, r, mapping);
    for (auto _ : state) {
        RunLayout(s.scene);
        DrawScene(s.scene, r, mapping);
    }
}
BENCHMARK(BM_FrameWithoutRasterising)->Unit(benchmark::kMillisecond);

// Layout alone, for comparison.
void BM_LayoutOnly(benchmark::State& state) {
    BenchScene s;
    for (auto _ : state) RunLayout(s.scene);
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brenvik

BENCHMARK_MAIN();
