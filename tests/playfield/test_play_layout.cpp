// The game screen's layout over every shipped level at four screen sizes: board, wheel and
// buttons stay on screen and apart, the wheel of every letter count fits its square, and the
// board's tiles are the largest that fit (within the maximum tile size).
#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "platform/screen_mapping.h"
#include "playfield/letter_wheel.h"
#include "playfield/play_layout.h"
#include "playfield/word_board_grid.h"
#include "playfield_harness.h"

using namespace brenvik;

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.xMax() <= outer.xMax() + 0.01f && inner.yMax() <= outer.yMax() + 0.01f;
}
// A 136-unit button centred in its slot, with a price tag hanging 29 units below it.
Rect ButtonIn(const Rect& slot) {
    Vector2 c = slot.center();
    return {c.x - 68, c.y - 68 - 29, 136, 136 + 29};
}

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1080, 1920}, {1080, 2400}, {720, 1280}, {1280, 720}};

struct Grid {
    std::string id;
    int rows, cols;
};

std::vector<Grid> ShippedGrids() {
    AssetRoots roots{BRENVIK_ASSETS};
    auto config = LoadCatalogueConfig(roots);
    EXPECT_TRUE(config);
    if (!config) return {};
    CreateCategoryLevelDatas(config->packInfos, [&](const std::string& p) { return ReadAsset(roots, p); });
    std::vector<Grid> grids;
    for (PackInfo& pack : config->packInfos)
        for (CategoryInfo& category : pack.categoryInfos)
            for (LevelData& level : category.LevelDatas)
                if (level.LevelType() == LevelData::Type::Grid)
                    grids.push_back({level.Id(), level.BoardRows(), level.BoardCols()});
    return grids;
}

TEST(PlayLayout, PartsStayOnScreenAndApartAtEverySize) {
    for (Size size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        const Vector2 canvas = ScreenMapping{size.w, size.h}.canvasSize();
        const PlayLayout l = PlayLayout::For(canvas, 3, 3);
        // A phone-width column in the middle of the canvas, as tall as it.
        EXPECT_FLOAT_EQ(l.column.width, std::min(canvas.x, PlayLayout::kColumnWidth));
        EXPECT_FLOAT_EQ(l.column.center().x, canvas.x / 2);
        EXPECT_FLOAT_EQ(l.column.height, canvas.y);
        const Rect screen{0, 0, l.column.width, l.column.height};
        for (const Rect* r : {&l.topBar, &l.board, &l.selected, &l.wheel}) EXPECT_TRUE(Inside(*r, screen));
        EXPECT_FALSE(Overlap(l.board, l.wheel));
        EXPECT_FALSE(Overlap(l.board, l.selected));
        EXPECT_FALSE(Overlap(l.board, l.topBar));
        EXPECT_FALSE(Overlap(l.selected, l.wheel));
        EXPECT_GE(l.board.height, 700);  // the reference canvas leaves the board most of its height
        ASSERT_EQ(l.left.size(), 3u);
        ASSERT_EQ(l.right.size(), 3u);
        for (const auto* stack : {&l.left, &l.right})
            for (const Rect& slot : *stack) {
                EXPECT_TRUE(Inside(ButtonIn(slot), screen));
                EXPECT_FALSE(Overlap(ButtonIn(slot), l.wheel));
                EXPECT_FALSE(Overlap(ButtonIn(slot), l.board));
            }
    }
    // A taller screen gives the board the extra height.
    EXPECT_FLOAT_EQ(PlayLayout::For({1080, 2400}, 3, 3).board.height - PlayLayout::For({1080, 1920}, 3, 3).board.height,
                    480);
}

TEST(PlayLayout, EveryWheelFitsItsSquare) {
    test::PlayfieldScene s;
    LetterWheel& wheel = LetterWheel::Create(s.Area(1080, 1920));
    const float side = PlayLayout::For({1080, 1920}, 3, 3).wheel.width;
    for (const LetterWheel::ScaleInfo& info : wheel.scaleInfos) {
        SCOPED_TRACE(info.letterCount);
        EXPECT_LE(info.rectTransformSize + LetterWheel::kHaloMargin, side);
    }
}

TEST(PlayLayout, EveryShippedGridGetsTheLargestTilesThatFit) {
    const std::vector<Grid> grids = ShippedGrids();
    ASSERT_FALSE(grids.empty());
    const float max = WordBoardGrid{}.maxCellSize, gap = WordBoardGrid{}.cellSpacing;
    auto extent = [gap](int n, float side) { return n * side + (n - 1) * gap; };
    for (Size size : kSizes) {
        const Rect board = PlayLayout::For(ScreenMapping{size.w, size.h}.canvasSize(), 3, 3).board;
        for (const Grid& g : grids) {
            const float side = WordBoardGrid::GridCellSide(board.size(), g.rows, g.cols, max, gap);
            ASSERT_GT(side, 40) << g.id;  // tiles a finger can hit
            ASSERT_LE(extent(g.cols, side), board.width + 0.01f) << g.id;
            ASSERT_LE(extent(g.rows, side), board.height + 0.01f) << g.id;
            const bool grows = extent(g.cols, side + 0.5f) <= board.width &&
                               extent(g.rows, side + 0.5f) <= board.height;
            ASSERT_TRUE(side == max || !grows) << g.id << " could have larger tiles";
        }
    }
}

}  // namespace
