// The celebration's pieces: the solved board's wave, the confetti burst, the finished category
// or pack card and the next level's entrance; each ends at rest and is skipped with reduced
// motion.
#include <gtest/gtest.h>

#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "playfield/celebration.h"
#include "playfield/ui_animation.h"
#include "playfield/word_board_grid.h"
#include "playfield_harness.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

// Sets the shared reduced motion flag for one scope and clears it on the way out, even when an
// ASSERT leaves the test early. It goes back to false, not to the earlier value, so nesting two of
// these would not work.
struct Motion {
    explicit Motion(bool reduced) { UIAnimation::reducedMotion = reduced; }
    ~Motion() { UIAnimation::reducedMotion = false; }
};

TEST(Celebration, TheWaveRunsDiagonallyAndLeavesEveryTileAtRest) {
    PlayfieldScene s;
    // The two words share the c at row 0, column 0, which makes five tiles. The farthest ones, t
    // at (0, 2) and w at (2, 0), both lie on diagonal 2.
    auto level = TestLevel::Grid(3, 3, {{"cat", false, 0, 0}, {"cow", true, 0, 0}}, "catow");
    WordBoardGrid& board = WordBoardGrid::Create(s.Area(900, 900));
    board.Setup(level->active);
    for (const WordData& w : level->active.levelData->Words()) board.ShowWord(w, false, false);
    const float length = board.Wave();
    // The far corner starts (2 + 0) steps after the first tile.
    EXPECT_FLOAT_EQ(length, 2 * WordBoard::kWaveStep + WordBoard::kWaveSwell);
    // Wave has been called but no frame has passed, so this is still the resting scale. It need
    // not be 1, which is why the later checks compare against it.
    const float rest = board.CellAt(0, 0)->transform().localScale.x;  // fitted to its slot
    // Half a swell puts the first tile at its largest, while the tile at (0, 2) started two wave
    // steps later and is still behind.
    RunSeconds(s.scene, WordBoard::kWaveSwell / 2);
    const float first = board.CellAt(0, 0)->transform().localScale.x;
    const float last = board.CellAt(0, 2)->transform().localScale.x;
    EXPECT_GT(first, rest * 1.15f);  // swelling at its height
    EXPECT_LT(last, first);          // two diagonals behind
    // Half a swell has already run, so another full length goes well past the end of the wave.
    RunSeconds(s.scene, length);
    for (WordBoardCell* c : board.Cells()) {
        EXPECT_NEAR(c->transform().localScale.x, rest, 1e-4f);
        EXPECT_NEAR(c->transform().localScale.y, rest, 1e-4f);
    }
    // However large the board, the wave is over kWaveLength after its start.
    auto big = TestLevel::Grid(10, 9, {{"abcdefghi", false, 9, 0}, {"iabcdefghi", true, 0, 8}}, "abcdefghi");
    // The same board is set up again with a larger level. Its far corner at (9, 8) is 17 diagonals
    // from the first tile, against 2 before, so a fixed step per diagonal would keep lengthening
    // the wave.
    board.Setup(big->active);
    for (const WordData& w : big->active.levelData->Words()) board.ShowWord(w, false, false);
    // The returned length includes the 0.25 s start delay; the last term only absorbs float
    // rounding.
    EXPECT_LE(board.Wave(0.25f), 0.25f + WordBoard::kWaveLength + 1e-5f);
    Motion calm(true);
    EXPECT_EQ(board.Wave(), 0);
}

TEST(Celebration, ConfettiFliesAndRemovesItselfAndIsSkippedWithReducedMotion) {
    PlayfieldScene s;
    GameObject& layer = s.Area(1080, 1920, "layer");
    // The 12 is the number of pieces, as piecesLeft confirms right after the start.
    ConfettiBurst* burst = ConfettiBurst::Play(layer, {{540, 960}, 1.57f, 0.5f, 600, 12}, {Color::White(), Color::Black()}, 3);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->piecesLeft(), 12);
    RunSeconds(s.scene, ConfettiBurst::kDuration + 0.2);
    // Looked up by name, because the burst has removed itself by now and the pointer from Play
    // must not be used any more.
    EXPECT_EQ(layer.Find("ConfettiBurst"), nullptr);
    Motion calm(true);
    EXPECT_EQ(ConfettiBurst::Play(layer, {{540, 960}, 1.57f, 0.5f, 600, 12}, {Color::White()}, 3), nullptr);
}

TEST(Celebration, TheLastLevelOfACategoryOrPackGetsItsOwnCard) {
    using K = CompletionCard::Kind;
    struct Case {
        int level, levels, category, categories;
        K kind;
    };
    // Levels count from 1 and categories from 0. Level 10 of 10 in category 0 of 4 ends only the
    // category; in category 3 of 4 it ends the pack too, and the pack card wins. A single level in
    // a single category also gives the pack card, and a category with 0 levels gives none.
    const Case cases[] = {
        {3, 10, 0, 4, K::None}, {10, 10, 0, 4, K::Category}, {10, 10, 3, 4, K::Pack},
        {1, 1, 0, 1, K::Pack},  {5, 0, 0, 1, K::None},
    };
    for (const Case& c : cases) EXPECT_EQ(CompletionCard::For(c.level, c.levels, c.category, c.categories), c.kind);

    PlayfieldScene s;
    GameObject& card = s.Area(860, 760, "card");
    CompletionCard::Build(card, K::Category, "Dawn");
    CompletionCard::Build(card, K::Pack, "Sunrise");  // replaces the first
    RunFrames(s.scene, 1);
    GameObject* ribbon = card.Find("CompletionRibbon");
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->Find("Title/Text")->GetComponent<Text>()->text, "PACK COMPLETE");
    EXPECT_EQ(ribbon->Find("Name/Text")->GetComponent<Text>()->text, "Sunrise");
    // Find gives one match, so a leftover ribbon would go unnoticed; the children are counted
    // instead. Those marked destroyed are left out, as they may still be in the list.
    int ribbons = 0;
    for (GameObject* child : card.children()) ribbons += child->name() == "CompletionRibbon" && !child->destroyed();
    EXPECT_EQ(ribbons, 1);
}

TEST(Celebration, TheNextLevelRisesAndFadesInToItsPlace) {
    PlayfieldScene s;
    GameObject& board = s.Area(1000, 800, "board");
    // Set before Play, because this is the place the entrance has to bring the board back to.
    board.transform().anchoredPosition = {0, 300};
    GameObject& wheel = s.Area(500, 500, "wheel");
    LevelEntrance::Play(board.transform(), wheel.transform());
    // Two frames in, both are on their way: the board is still below its place and the wheel is
    // smaller than full size.
    RunFrames(s.scene, 2);
    EXPECT_LT(board.transform().anchoredPosition.y, 300);
    EXPECT_LT(wheel.transform().localScale.x, 1);
    // A full duration on top of the two frames already run, so the entrance is over and the end
    // values can be compared exactly.
    RunSeconds(s.scene, LevelEntrance::kDuration);
    EXPECT_FLOAT_EQ(board.transform().anchoredPosition.y, 300);
    EXPECT_FLOAT_EQ(wheel.transform().localScale.x, 1);
    CanvasGroup* group = board.GetComponent<CanvasGroup>();
    EXPECT_TRUE(group == nullptr || group->alpha == 1);  // the fade's own group goes with it
}

}  // namespace
