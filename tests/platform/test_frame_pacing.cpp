// The engine's idle rule and damage regions: a frame that would draw the same picture draws
// nothing and lets the loop sleep until the next due timer; a change redraws only the
// rectangles it touched, and the result is the picture a full redraw makes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/canvas_group.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/sdl_renderer.h"
#include "platform/text.h"

namespace brenvik {
namespace {

// Steps a headless engine over a small fixed scene and checks when it draws, how long it may sleep
// and which pixels it touches. SetUp runs three steps so that each fixture test starts from a
// settled picture with nothing due. A test then changes a component directly, and the next step
// has to notice the change, turn it into damage rectangles and redraw just those. Timers and
// coroutines are started on Host, an empty component. The last test checks the merging of
// rectangles by itself, without an engine.
struct Host : Component {};

// Has a single due time, so the loop can sleep through the wait instead of polling it.
Sequence WaitThenNothing(double seconds) { co_await WaitForSeconds{seconds}; }
// Never ends by itself; the test has to stop it before the loop can go idle again.
Sequence EveryFrame() {
    for (;;) co_await NextFrame{};
}

// A headless engine at half the reference size (0.5 px per canvas unit) showing a panel, a
// tile on it, a caption and a faded group.
struct PacingFixture : ::testing::Test {
    // Owns the scene. The raw pointers below point into it and are valid only while the engine
    // lives.
    std::unique_ptr<Engine> engine;
    Image* tile = nullptr;
    Text* caption = nullptr;
    CanvasGroup* group = nullptr;
    Host* host = nullptr;

    void SetUp() override {
        // The dummy driver needs no display. The final 0 keeps a driver already chosen in the
        // environment, and the call must come before SDL starts.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        EngineOptions o;
        o.headless = true;
        // Half of a 1080 by 1920 canvas in both directions, which is why Screen divides by 2.
        o.width = 540;
        o.height = 960;
        engine = std::make_unique<Engine>(o);
        std::string error;
        ASSERT_TRUE(engine->Init(&error)) << error;
        // The builder fills the fixture's pointers, so they are null until the scene has been
        // loaded.
        engine->RegisterScene("s", [this](Scene& scene) {
            GameObject& canvas = scene.CreateObject("Canvas");
            canvas.transform().StretchToParent();
            host = &canvas.AddComponent<Host>();
            // Lies behind both the tile and the faded group, so redrawing either of those also has
            // to repaint this part of the panel.
            Place(scene, canvas, "Panel", {100, 100, 880, 1000}).AddComponent<Image>().color = {0.2f, 0.3f, 0.4f, 1};
            tile = &Place(scene, canvas, "Tile", {200, 200, 100, 100}).AddComponent<Image>();
            tile->color = {1, 0.5f, 0, 1};
            caption = &Place(scene, canvas, "Caption", {100, 1400, 880, 200}).AddComponent<Text>();
            caption->text = "WORD";
            caption->fontSize = 120;
            // Half transparent over the panel, so its pixels depend on what lies below it and on
            // being blended exactly once.
            GameObject& faded = Place(scene, canvas, "Faded", {600, 600, 200, 200});
            group = &faded.AddComponent<CanvasGroup>();
            group->alpha = 0.5f;
            faded.AddComponent<Image>().color = Color::White();
        });
        engine->LoadScene("s");
        // Lets loading and the first drawing finish; otherwise their frames would be counted as
        // reactions to a test's changes.
        for (int i = 0; i < 3; ++i) engine->StepFixed();
    }
    void TearDown() override { engine.reset(); }

    // With anchor and pivot both at 0,0, the position is the lower left corner and sizeDelta the
    // full size, so r reads as a plain canvas rectangle.
    static GameObject& Place(Scene& scene, GameObject& parent, const char* name, Rect r) {
        GameObject& o = scene.CreateObject(name, &parent);
        o.transform().SetAnchor({0, 0});
        o.transform().pivot = {0, 0};
        o.transform().anchoredPosition = {r.x, r.y};
        o.transform().sizeDelta = {r.width, r.height};
        return o;
    }
    // Screen pixels of a canvas rectangle.
    static PixelRect Screen(Rect r) {
        // Canvas y grows upwards and pixel y downwards, so the top edge is measured from 1920. The
        // tile {200, 200, 100, 100} becomes x 100, y (1920 - 200 - 100) / 2 = 810, 50 by 50.
        return {static_cast<int>(r.x / 2), static_cast<int>((1920 - r.y - r.height) / 2),
                static_cast<int>(r.width / 2), static_cast<int>(r.height / 2)};
    }
    // Right and bottom edges are exclusive, so a point on the shared edge of two rectangles
    // belongs to one of them.
    static bool Covers(const std::vector<PixelRect>& areas, int x, int y) {
        for (const PixelRect& a : areas)
            if (x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height) return true;
        return false;
    }
    SdlRenderer::Capture Picture() { return engine->renderer()->CaptureRGBA(); }
};

TEST_F(PacingFixture, AStillSceneDrawsNothingAndEachKindOfChangeDrawsOneFrame) {
    // Set-up has already drawn, so the tests compare with this count rather than with zero.
    const long long drawn = engine->framesDrawn();
    for (int i = 0; i < 5; ++i) engine->StepFixed();
    EXPECT_EQ(engine->framesDrawn(), drawn) << "nothing changed, nothing drawn";
    EXPECT_TRUE(std::isinf(engine->SecondsUntilNextFrame())) << "nothing due: sleep until an event";

    // The changes build on each other in this order, and each must really alter the picture left
    // by the one before: activation, for example, shows a change only because the tile was
    // deactivated just above.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"colour", [&] { tile->color = {0, 1, 0, 1}; }},
        {"position", [&] { tile->transform().anchoredPosition.x += 30; }},
        {"scale", [&] { tile->transform().localScale = {1.5f, 1.5f}; }},
        {"rotation", [&] { tile->transform().localRotation = 20; }},
        {"size", [&] { tile->transform().sizeDelta = {140, 100}; }},
        {"group alpha", [&] { group->alpha = 0.8f; }},
        {"text", [&] { caption->text = "WORDS"; }},
        {"deactivation", [&] { tile->gameObject().SetActive(false); }},
        {"activation", [&] { tile->gameObject().SetActive(true); }},
        {"disabled graphic", [&] { caption->SetEnabled(false); }},
        {"sibling order", [&] { tile->gameObject().SetAsFirstSibling(); }},
        {"new object", [&] {
             Place(*engine->scene(), *engine->scene()->Find("Canvas"), "New", {700, 200, 50, 50})
                 .AddComponent<Image>();
         }},
    };
    // Two steps for each change: the first must draw exactly once, and the second must draw
    // nothing because the picture is already up to date.
    for (const auto& [what, change] : changes) {
        const long long before = engine->framesDrawn();
        change();
        engine->StepFixed();
        EXPECT_EQ(engine->framesDrawn(), before + 1) << what;
        engine->StepFixed();
        EXPECT_EQ(engine->framesDrawn(), before + 1) << what << ": drawn once, not again";
    }
}

TEST_F(PacingFixture, TheLoopWakesForTimersTimedWaitsAndBusySources) {
    ASSERT_TRUE(std::isinf(engine->SecondsUntilNextFrame()));
    bool fired = false;
    host->Invoke([&] { fired = true; }, 0.5);
    EXPECT_NEAR(engine->SecondsUntilNextFrame(), 0.5, 1e-6) << "a timer due in 0.5 s";
    // Stepping moves the engine's time forward: 0.5 - 0.25 leaves 0.25, and the second quarter
    // reaches the due time and fires the timer.
    engine->Step(0.25);
    EXPECT_NEAR(engine->SecondsUntilNextFrame(), 0.25, 1e-6);
    engine->Step(0.25);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(std::isinf(engine->SecondsUntilNextFrame())) << "nothing left after it fired";

    host->StartCoroutine(WaitThenNothing(2));
    EXPECT_NEAR(engine->SecondsUntilNextFrame(), 2, 1e-6) << "a timed wait";
    // Cancels the wait so that its two seconds do not show up in the following checks.
    host->StopAllCoroutines();

    // The id is kept because this sequence has to be stopped by name later.
    TaskId every = host->StartCoroutine(EveryFrame());
    EXPECT_EQ(engine->SecondsUntilNextFrame(), 0) << "a sequence waiting for the next frame";
    host->StopCoroutine(every);
    engine->StepFixed();
    EXPECT_TRUE(std::isinf(engine->SecondsUntilNextFrame()));

    bool busy = true;
    // The callback is asked each time the waiting time is computed, so clearing busy takes effect
    // without a step in between.
    int id = engine->AddKeepAwake([&] { return busy; });
    EXPECT_EQ(engine->SecondsUntilNextFrame(), 0) << "a busy source is polled every frame";
    busy = false;
    EXPECT_TRUE(std::isinf(engine->SecondsUntilNextFrame()));
    // The callback refers to a local variable, and the engine lives on until TearDown, so it must
    // be removed before this function returns.
    engine->RemoveKeepAwake(id);

    engine->scene()->RequestFrame();
    EXPECT_EQ(engine->SecondsUntilNextFrame(), 0) << "a component asked for the next frame";
    // The step uses up the request, so a component that needs continuous frames has to ask again
    // each time.
    engine->StepFixed();
    EXPECT_TRUE(std::isinf(engine->SecondsUntilNextFrame())) << "the request lasts one frame";
}

TEST_F(PacingFixture, AMovedOrHiddenObjectDamagesItsOldAndNewBoxesOnly) {
    // In pixels the old box starts at 100,810 and the new one at 200,810, both 50 by 50, so they
    // do not touch and can be told apart.
    const PixelRect oldBox = Screen({200, 200, 100, 100});
    const PixelRect newBox = Screen({400, 200, 100, 100});
    tile->transform().anchoredPosition = {400, 200};
    engine->StepFixed();
    const auto& moved = engine->lastDamage();
    ASSERT_FALSE(moved.empty());
    // Two pixels inside the corner, so rounding at the edge does not decide the result. The next
    // check uses the opposite corner of the new box.
    EXPECT_TRUE(Covers(moved, oldBox.x + 2, oldBox.y + 2)) << "where it was";
    EXPECT_TRUE(Covers(moved, newBox.x + newBox.width - 2, newBox.y + newBox.height - 2)) << "where it is";
    // The caption covers x 50 to 490 and y 160 to 260 on screen, so this point is well inside it.
    EXPECT_FALSE(Covers(moved, 270, 200)) << "the caption did not change";
    // Thirty pixels above the tile there is still panel, so this also shows that the panel as a
    // whole was not damaged.
    EXPECT_FALSE(Covers(moved, oldBox.x, oldBox.y - 30)) << "above the tile";

    tile->gameObject().SetActive(false);
    engine->StepFixed();
    const auto& hidden = engine->lastDamage();
    EXPECT_TRUE(Covers(hidden, newBox.x + 2, newBox.y + 2));
    // Damage is measured against the last drawn frame: the old place was repainted in the previous
    // step and needs nothing now.
    EXPECT_FALSE(Covers(hidden, oldBox.x + 2, oldBox.y + 2)) << "its older place is drawn already";
}

TEST_F(PacingFixture, OnlyTheDamagedUnionIsRedrawnAndItMatchesAFullRedraw) {
    // A mark painted outside the damage stays: nothing else is touched.
    engine->renderer()->SetClearColor({0.1f, 0.1f, 0.1f, 1});
    // Gives both pictures the same starting point, with every pixel drawn on the new background
    // colour.
    engine->DrawFull();
    engine->renderer()->SetClearColor({1, 0, 1, 1});
    // Painted straight into the picture without the engine knowing, at a spot that no object
    // covers. Only a redraw reaching beyond the damage would remove it.
    engine->renderer()->ClearArea({500, 10, 10, 10});
    // The background colour has to be back before the step, or damaged areas would be cleared to
    // the mark's colour and differ from the full redraw.
    engine->renderer()->SetClearColor({0.1f, 0.1f, 0.1f, 1});
    tile->transform().anchoredPosition = {230, 260};
    // A translucent tile shows mistakes that an opaque one would hide: drawn over its old pixels
    // without clearing them first, it would come out too strong.
    tile->color = {0, 0.7f, 1, 0.6f};
    group->alpha = 0.3f;
    caption->text = "WHEEL";
    engine->StepFixed();
    ASSERT_LT(engine->lastDamage().size(), 8u);
    // Captured before DrawFull, which paints over the partial result and the mark.
    auto partial = Picture();
    EXPECT_EQ(partial.At(505, 15).r, 1.f) << "outside the damage: not redrawn";
    EXPECT_EQ(partial.At(505, 15).b, 1.f);

    engine->DrawFull();
    auto full = Picture();
    ASSERT_EQ(partial.rgba.size(), full.rgba.size());
    size_t differing = 0;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            // The full redraw has erased the mark, so these 100 pixels are expected to differ.
            if (x >= 500 && x < 510 && y >= 10 && y < 20) continue;  // the mark
            // Rows follow one another with four values per pixel: at width 540, pixel (2, 1)
            // starts at (540 + 2) * 4 = 2168.
            const size_t i = (static_cast<size_t>(y) * full.width + x) * 4;
            // Each unequal channel adds 1. There is no tolerance, so partial drawing must give
            // exactly the same values.
            for (int k = 0; k < 4; ++k) differing += partial.rgba[i + k] != full.rgba[i + k];
        }
    EXPECT_EQ(differing, 0u) << "partial redraws give the full picture";
}

TEST(DamageMerging, RectanglesMergeIntoFewDisjointOnes) {
    struct Case {
        const char* what;
        std::vector<PixelRect> in;
        // The most rectangles the result may hold; beyond it, pairs are merged even when they lie
        // apart.
        size_t max;
        std::vector<PixelRect> out;
    };
    // In the chain case the third rectangle joins the first into 0 to 35, and that union now
    // reaches the second, giving 0 to 40; merging has to repeat until nothing overlaps. With a
    // limit of 2, joining the first two costs an area of 22 * 10 = 220, while a pair with the far
    // one would cover at least 98 * 110 = 10780.
    const std::vector<Case> cases = {
        {"apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, 8, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 8, {{0, 0, 15, 15}}},
        {"touching", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 8, {{0, 0, 20, 10}}},
        {"chain through a union", {{0, 0, 10, 10}, {30, 30, 10, 10}, {5, 5, 30, 30}}, 8, {{0, 0, 40, 40}}},
        {"too many: cheapest pair", {{0, 0, 10, 10}, {12, 0, 10, 10}, {100, 100, 10, 10}}, 2,
         {{0, 0, 22, 10}, {100, 100, 10, 10}}},
        {"empty ones dropped", {{0, 0, 0, 10}, {3, 3, 4, 4}}, 8, {{3, 3, 4, 4}}},
    };
    // Vectors are compared, so the order of the resulting rectangles counts as well.
    for (const Case& c : cases) EXPECT_EQ(MergeRects(c.in, c.max), c.out) << c.what;
}

}  // namespace
}  // namespace brenvik
