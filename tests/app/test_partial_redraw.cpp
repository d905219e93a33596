// Partial redraws on the real game screen: on the heaviest shipped level, frames of a drag
// and of a found word popping onto the board redraw only damaged rectangles, and the picture
// they leave is, pixel for pixel, the one a full redraw makes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/headless_game.h"
#include "core/game_controller.h"
#include "platform/engine.h"
#include "platform/layout_pass.h"
#include "platform/rect_transform.h"
#include "platform/sdl_renderer.h"
#include "playfield/letter_wheel.h"

namespace brenvik {
namespace {
namespace fs = std::filesystem;

TEST(PartialRedraw, FramesOfADragOnTheHeaviestLevelMatchAFullRedraw) {
    HeadlessGame game({.name = "partial-redraw", .roots = {BRENVIK_SOURCE_ASSETS, BRENVIK_BUILD_ASSETS}});
    ASSERT_TRUE(game.ok()) << game.error();
    Engine* engine = &game.engine();
    engine->StepFixed();
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);

    // The level with the most board cells, then the most words.
    int bestP = 0, bestC = 0, bestL = 0;
    long best = -1;
    for (int p = 0; p < static_cast<int>(gc->packInfos.size()); ++p)
        for (int c = 0; c < static_cast<int>(gc->packInfos[p].categoryInfos.size()); ++c)
            for (int l = 0; l < static_cast<int>(gc->packInfos[p].categoryInfos[c].LevelDatas.size()); ++l) {
                LevelData& d = gc->packInfos[p].categoryInfos[c].LevelDatas[l];
                long score = static_cast<long>(d.BoardRows()) * d.BoardCols() * 100 +
                             static_cast<long>(d.Words().size());
                if (score > best) best = score, bestP = p, bestC = c, bestL = l;
            }
    ASSERT_GE(best, 0);
    LevelData& level = gc->packInfos[bestP].categoryInfos[bestC].LevelDatas[bestL];
    gc->StartLevel(bestP, bestC, bestL);
    for (int i = 0; i < 60; ++i) engine->StepFixed();

    LetterWheel* wheel = engine->scene()->FindObjectOfType<LetterWheel>();
    ASSERT_NE(wheel, nullptr);
    RunLayout(*engine->scene());
    auto pixel = [&](LetterUI* l) {
        RectTransform& r = l->transform();
        return engine->mapping().CanvasToScreen(r.WorldMatrix().Apply(r.rect().center()));
    };
    // Spell the longest word (its letters pop onto the board), then drag round the wheel.
    const WordData& word = *std::max_element(level.Words().begin(), level.Words().end(),
                                             [](const WordData& a, const WordData& b) {
                                                 return a.Word.size() < b.Word.size();
                                             });
    std::vector<LetterUI*> used;
    for (char ch : word.Word)
        for (LetterUI* l : wheel->letterUIs)
            if (l->Letter() == std::string(1, ch) && std::find(used.begin(), used.end(), l) == used.end()) {
                used.push_back(l);
                break;
            }
    ASSERT_EQ(used.size(), word.Word.size());
    engine->PointerDown(pixel(used[0]));
    engine->StepFixed();
    for (size_t i = 1; i < used.size(); ++i) {
        engine->PointerMove(pixel(used[i]));
        engine->StepFixed();
    }
    engine->PointerUp(pixel(used.back()));

    int partialFrames = 0;
    auto step = [&] {
        engine->StepFixed();
        const auto& damage = engine->lastDamage();
        if (!damage.empty() && !(damage.size() == 1 && damage[0] == PixelRect{0, 0, 1080, 1920}))
            ++partialFrames;
    };
    engine->PointerDown(pixel(wheel->letterUIs[0]));
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < wheel->letterUIs.size(); ++i) {
            Vector2 a = pixel(wheel->letterUIs[i]);
            Vector2 b = pixel(wheel->letterUIs[(i + 1) % wheel->letterUIs.size()]);
            for (float t : {0.f, 0.33f, 0.66f}) {
                engine->PointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
                step();
            }
        }
    EXPECT_GT(partialFrames, 10) << "the drag redrew damaged rectangles, not whole frames";

    SdlRenderer::Capture partial = engine->renderer()->CaptureRGBA();
    engine->DrawFull();
    SdlRenderer::Capture full = engine->renderer()->CaptureRGBA();
    ASSERT_EQ(partial.rgba.size(), full.rgba.size());
    size_t differing = 0;
    int firstX = -1, firstY = -1;
    for (size_t i = 0; i < full.rgba.size(); i += 4)
        if (!std::equal(full.rgba.begin() + i, full.rgba.begin() + i + 4, partial.rgba.begin() + i)) {
            if (differing++ == 0) {
                firstX = static_cast<int>(i / 4 % 1080);
                firstY = static_cast<int>(i / 4 / 1080);
            }
        }
    EXPECT_EQ(differing, 0u) << "first differing pixel at " << firstX << "," << firstY << " on level "
                             << level.Id();

    engine->PointerUp(pixel(wheel->letterUIs[0]));
}

}  // namespace
}  // namespace brenvik
