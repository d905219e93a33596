// The crossword board: sizing and layout, shared crossing cells, reveal animations, coins,
// restored progress, the shake, cell presses, and every shipped level fitting its board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/image.h"
#include "platform/layout_pass.h"
#include "platform/text.h"
#include "playfield/ui_animation.h"
#include "playfield/word_board_grid.h"
#include "playfield/word_board_list.h"
#include "playfield_harness.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

using State = WordBoardCell::State;

// Counts the UIAnimation components on the object that holds c. A null component gives 0, so a
// test expecting none would also pass if the text or tile were absent.
size_t AnimationsOn(const Component* c) {
    return c ? c->gameObject().GetComponents<UIAnimation>().size() : 0;
}

// "cats" across row 0 and "sun" down column 3 share the cell (0,3), which carries a coin.
struct CrossingBoard : PlayfieldScene {
    // Letter 3 of "cats" (row 0, column 0 + 3) and letter 0 of "sun" land on the same square, so
    // both coin lists name one coin and not two.
    std::unique_ptr<TestLevel> level =
        TestLevel::Grid(3, 4, {{"cats", false, 0, 0, {3}}, {"sun", true, 0, 3, {0}, true}});
    FakeRewards rewards;
    WordBoardGrid* board = nullptr;
    CrossingBoard() {
        board = &WordBoardGrid::Create(Area(1000, 800));
        board->rewards = &rewards;
    }
    // Kept out of the constructor because tests first change the saved state, the reward counter,
    // animateInCells or the listeners, and Setup has to see those values.
    void Setup() { board->Setup(level->active); }
    // Dereferences without a check. CellAt gives null where no word passes, as at (1,0), so use
    // this only for squares on "cats" or "sun".
    WordBoardCell& At(int r, int c) { return *board->CellAt(r, c); }
};

// The expected side is the smallest of maxCellSize, the width share and the height share, where a
// share is the length less 10 for each gap, divided by the number of slots. For 1000x150 with one
// row of five, the width gives (1000 - 40) / 5 = 192 and the height 150, so 150 wins.
TEST(WordBoardGrid, SlotSideFitsTheBoardAndNeverExceedsMaxCellSize) {
    struct Case {
        float width, height;
        int rows, cols;
        float maxCellSize, expected;
    };
    const Case cases[] = {
        {1000, 150, 1, 5, 200, 150},   // one row: the whole height, no spacing term
        {3000, 3000, 2, 2, 200, 200},  // a huge board stops at maxCellSize
        {1000, 900, 10, 10, 200, 81},  // 10x10: (900 - 9 * 10) / 10
        {500, 1000, 3, 4, 80, 80},     // a smaller maxCellSize wins
        {1000, 1000, 4, 10, 200, 91},  // width-bound: (1000 - 9 * 10) / 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
        PlayfieldScene s;
        // The word sits in the last two columns of the last row, so the far corner square has a
        // cell to measure. In the 10x10 case that is row 9, columns 8 and 9.
        auto level = TestLevel::Grid(c.rows, c.cols, {{"ab", false, c.rows - 1, c.cols - 2}});
        WordBoardGrid& board = WordBoardGrid::Create(s.Area(c.width, c.height));
        // Has to come before Setup, which works out gridCellSize from it; the size is checked
        // before any layout pass runs.
        board.maxCellSize = c.maxCellSize;
        board.Setup(level->active);
        EXPECT_FLOAT_EQ(board.gridCellSize, c.expected);
        // Slots exist for squares without letters too: the 10x10 board has ten rows of slots
        // although its only word has two letters. The first index is the row, the second the
        // column, as in the slot's name.
        ASSERT_EQ(board.cellPlacements.size(), static_cast<size_t>(c.rows));
        ASSERT_EQ(board.cellPlacements[0].size(), static_cast<size_t>(c.cols));
        EXPECT_EQ(board.cellPlacements[0][1]->name(), "cell_0_1");

        // World corners and positions are compared only after this pass, since it is what places
        // the slots and sizes the container around them.
        RunLayout(s.scene);
        // The container hugs the grid and lies inside the board; slots run row-major.
        Vector2 boardCorners[4], gridCorners[4];
        board.RectT().GetWorldCorners(boardCorners);
        board.boardContainer->transform().GetWorldCorners(gridCorners);
        EXPECT_GE(gridCorners[0].x, boardCorners[0].x - 0.5f);
        EXPECT_GE(gridCorners[0].y, boardCorners[0].y - 0.5f);
        EXPECT_LE(gridCorners[2].x, boardCorners[2].x + 0.5f);
        EXPECT_LE(gridCorners[2].y, boardCorners[2].y + 0.5f);
        // Distance between the same edge of two neighbouring slots. For the 10x10 case it is 81 +
        // 10 = 91, so the last row lies 9 * 91 = 819 below the first; with a single row the
        // expected drop is 0.
        float pitch = c.expected + board.cellSpacing;
        Vector2 first = board.cellPlacements[0][0]->transform().WorldPosition();
        Vector2 right = board.cellPlacements[0][1]->transform().WorldPosition();
        Vector2 last = board.cellPlacements[c.rows - 1][0]->transform().WorldPosition();
        EXPECT_NEAR(right.x - first.x, pitch, 0.5f);
        EXPECT_NEAR(first.y - last.y, pitch * (c.rows - 1), 0.5f);  // rows go down
        // A cell is scaled to fill its slot exactly.
        WordBoardCell* cell = board.CellAt(c.rows - 1, c.cols - 1);
        ASSERT_NE(cell, nullptr);
        Vector2 corners[4];
        cell->transform().GetWorldCorners(corners);
        EXPECT_NEAR(corners[2].x - corners[0].x, c.expected, 0.5f);
    }
}

TEST(WordBoardGrid, CrossingCellIsMadeOnceWithLettersColourAndCoin) {
    CrossingBoard b;
    b.Setup();
    EXPECT_EQ(b.board->wordBoardCellPool.ActiveCount(), 6);  // 4 + 3 letters, one shared
    std::vector<WordBoardCell*> cats = b.board->GetWordGridCells(b.level->Word("cats"));
    std::vector<WordBoardCell*> sun = b.board->GetWordGridCells(b.level->Word("sun"));
    ASSERT_EQ(cats.size(), 4u);
    ASSERT_EQ(sun.size(), 3u);
    // Compares pointers, not contents: a state change made through one word must be visible
    // through the other, which the coin and animation rules below depend on.
    EXPECT_EQ(cats[3], sun[0]);
    EXPECT_EQ(b.board->CellAt(1, 0), nullptr);  // no word passes there
    EXPECT_EQ(sun[2]->letterText->text, "N");  // shown upper case
    EXPECT_EQ(sun[2]->Row, 2);
    EXPECT_EQ(sun[2]->Col, 3);
    // The tile already has the pack colour while its object is still inactive, so colour and
    // visibility are separate things in a blank cell.
    EXPECT_EQ(cats[0]->letterBackground->color, b.level->pack.color);
    EXPECT_TRUE(sun[0]->HasCoin);
    EXPECT_TRUE(sun[0]->coinObject->activeSelf());
    EXPECT_FALSE(cats[0]->coinObject->activeSelf());
    for (WordBoardCell* c : cats) {
        EXPECT_EQ(c->CurrentState, State::Blank);
        EXPECT_EQ(c->letterText->color.a, 0);
        EXPECT_FALSE(c->letterBackground->gameObject().activeSelf());
    }
}

// The state becomes Found as soon as ShowWord returns, while the visible change follows in later
// frames. That is why a second word can tell at once that the shared cell needs neither a new
// animation nor a coin.
TEST(WordBoardGrid, FoundWordAnimatesInTurnAndASharedCellIsNeverAnimatedOrPaidTwice) {
    CrossingBoard b;
    b.Setup();
    b.board->ShowWord(b.level->Word("cats"));
    EXPECT_EQ(b.rewards.given, std::vector<int>{1});  // the coin of the shared cell
    EXPECT_EQ(b.rewards.flownFromCount, std::vector<size_t>{1});
    EXPECT_EQ(b.rewards.helpHidden, 1);
    for (int i = 0; i < 4; ++i) {
        WordBoardCell& cell = b.At(0, i);
        EXPECT_EQ(cell.CurrentState, State::Found);
        EXPECT_EQ(AnimationsOn(cell.letterText), 3u);        // fade, scale X, scale Y
        EXPECT_EQ(AnimationsOn(cell.letterBackground), 1u);  // tile fade
        UIAnimation* fade =
            UIAnimation::GetAnimation(cell.letterText->gameObject(), UIAnimation::Type::Color);
        // Each letter starts 0.01 s after the one before it, so the four delays are 0, 0.01, 0.02
        // and 0.03 s.
        EXPECT_FLOAT_EQ(fade->startDelay, 0.01f * static_cast<float>(i));
        EXPECT_EQ(cell.letterText->color.a, 0);  // waiting letters are already invisible
    }
    EXPECT_FALSE(b.At(0, 3).coinObject->activeSelf());

    // Long enough for the last letter's 0.03 s delay and its animation. Finished animations must
    // be gone from the object, leaving alpha and scale at exactly 1.
    RunSeconds(b.scene, 0.6);
    for (int i = 0; i < 4; ++i) {
        WordBoardCell& cell = b.At(0, i);
        EXPECT_EQ(AnimationsOn(cell.letterText), 0u);
        EXPECT_FLOAT_EQ(cell.letterText->color.a, 1);
        EXPECT_FLOAT_EQ(cell.letterText->transform().localScale.x, 1);
    }

    b.board->ShowWord(b.level->Word("sun"));
    EXPECT_EQ(AnimationsOn(b.At(0, 3).letterText), 0u);  // already Found: left alone
    EXPECT_EQ(AnimationsOn(b.At(1, 3).letterText), 3u);
    // The coin of "sun" is on the cell that "cats" already paid for, so the total stays at 1 after
    // both words.
    EXPECT_EQ(b.rewards.totalGiven(), 1);
}

TEST(WordBoardGrid, HintOnACoinCellPaysAtOnceOnlyWithACounterAndTheWordPaysNothingLater) {
    for (bool counter : {true, false}) {
        SCOPED_TRACE(counter ? "with counter" : "without counter");
        CrossingBoard b;
        b.rewards.counterExists = counter;
        b.Setup();
        // Letter 0 of "sun" is the shared coin cell, so the hint is given through one word and the
        // same cell is then found through the other.
        b.board->ShowLetterForHint(b.level->Word("sun"), 0);
        EXPECT_EQ(b.At(0, 3).CurrentState, State::Hint);
        EXPECT_EQ(AnimationsOn(b.At(0, 3).letterText), 3u);  // fade and scale in, no tile
        EXPECT_EQ(b.rewards.totalGiven(), counter ? 1 : 0);
        b.board->ShowWord(b.level->Word("cats"));
        // The total must not move when the word is found: it stays 1 where the hint paid and 0
        // where there was no counter.
        EXPECT_EQ(b.rewards.totalGiven(), counter ? 1 : 0);
        EXPECT_EQ(b.At(0, 3).CurrentState, State::Found);
        // Hint -> Found: the tile fades in and the letter turns from hint to found colour.
        UIAnimation* tint = UIAnimation::GetAnimation(b.At(0, 3).letterText->gameObject(),
                                                      UIAnimation::Type::Color);
        ASSERT_NE(tint, nullptr);
        EXPECT_EQ(tint->fromColor, b.At(0, 3).normalTextColor);
        EXPECT_EQ(tint->toColor, b.At(0, 3).foundTextColor);
    }
}

TEST(WordBoardGrid, SetupRestoresProgressAtOnceWithoutCoinsAndSurvivesABrokenSave) {
    CrossingBoard b;
    // Saved progress is written before Setup, because Setup is what turns it into cell states.
    b.level->state->foundWords = {"sun"};
    // A broken save: a flag past the end of "cats" and flags for a word not in the level.
    b.level->state->hintIndicesUsed.Set("cats", {true, false, false, false, false, true});
    // Neither bad entry may stop the rest from loading. The sixth flag of "cats" has no letter,
    // since the word has four, while its first flag still has to give a hint at (0,0).
    b.level->state->hintIndicesUsed.Set("zebra", {true});
    b.Setup();
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(b.At(r, 3).CurrentState, State::Found);
        EXPECT_EQ(AnimationsOn(b.At(r, 3).letterText), 0u);
    }
    EXPECT_EQ(b.At(0, 0).CurrentState, State::Hint);
    EXPECT_EQ(b.At(0, 1).CurrentState, State::Blank);
    // The coin cell (0,3) is restored as Found here, yet nothing is paid: restoring is not the
    // same as finding the word in play.
    EXPECT_TRUE(b.rewards.given.empty());
    EXPECT_EQ(b.rewards.helpHidden, 1);  // "sun" awards coins and is found

    // A completed level shows no coin markers when replayed.
    b.level->state->completed = true;
    // Without this, "sun" would be restored again and the coin cell would be Found. Emptying the
    // list leaves the completed flag as the reason for the absent marker.
    b.level->state->foundWords.clear();
    b.Setup();
    EXPECT_FALSE(b.At(0, 3).HasCoin);
    EXPECT_FALSE(b.At(0, 3).coinObject->activeSelf());
}

TEST(WordBoardGrid, WithAnimationsOffEveryChangeIsImmediate) {
    CrossingBoard b;
    // No frames are run in this test, so the final look has to be there as soon as ShowWord and
    // ShowLetterForHint return.
    b.board->animateInCells = false;
    b.Setup();
    b.board->ShowWord(b.level->Word("cats"));
    b.board->ShowLetterForHint(b.level->Word("sun"), 2);
    for (WordBoardCell* c : b.board->GetWordGridCells(b.level->Word("cats"))) {
        EXPECT_EQ(AnimationsOn(c->letterText), 0u);
        EXPECT_EQ(AnimationsOn(c->letterBackground), 0u);
        EXPECT_FLOAT_EQ(c->letterText->color.a, 1);
    }
    EXPECT_EQ(b.At(2, 3).CurrentState, State::Hint);
    EXPECT_EQ(AnimationsOn(b.At(2, 3).letterText), 0u);
}

TEST(WordBoardGrid, ShakeMovesNeighboursOppositeWaysAcrossTheWordAndReturnsToRest) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        CrossingBoard b;
        b.Setup();
        const WordData& word = b.level->Word(vertical ? "sun" : "cats");
        std::vector<WordBoardCell*> cells = b.board->GetWordGridCells(word);
        b.board->ShakeWord(word);
        RunFrames(b.scene, 3);  // one 0.05 s step
        // Reads the axis across the word: y for a horizontal word, x for a vertical one. The loop
        // below reads the other axis, which must stay at 0.
        auto offset = [&](WordBoardCell* c) {
            Vector2 p = c->transform().anchoredPosition;
            return vertical ? p.x : p.y;
        };
        // The sign alternates with the letter index, giving +10, -10, +10, and every sign flips at
        // the next step.
        EXPECT_NEAR(offset(cells[0]), 10, 0.01f);
        EXPECT_NEAR(offset(cells[1]), -10, 0.01f);
        EXPECT_NEAR(offset(cells[2]), 10, 0.01f);
        for (WordBoardCell* c : cells)  // the other axis stays put
            EXPECT_EQ(
                vertical ? c->transform().anchoredPosition.y : c->transform().anchoredPosition.x,
                0);
        RunFrames(b.scene, 3);
        EXPECT_NEAR(offset(cells[0]), -10, 0.01f);  // direction flipped
        // With the six frames before it this makes about 0.5 s, after which the shake must be
        // over. The tolerance is far below the 10 unit swing, so a cell left partway would fail.
        RunSeconds(b.scene, 0.4);
        for (WordBoardCell* c : cells) EXPECT_NEAR(offset(c), 0, 1e-4f);
    }
}

TEST(WordBoardGrid, AWordSpelledAgainFlashesItsFoundTilesBackToThePackColour) {
    CrossingBoard b;
    b.Setup();
    const WordData& word = b.level->Word("cats");
    b.board->ShowWord(word, false, false);
    WordBoardCell* tile = b.board->GetWordGridCells(word)[0];
    const Color pack = tile->letterBackground->color;
    b.board->ShakeWord(word);
    RunFrames(b.scene, 2);
    EXPECT_GT(tile->letterBackground->color.g, pack.g + 0.1f);  // brighter than the pack colour
    RunSeconds(b.scene, WordBoard::kFlashDuration);
    const Color end = tile->letterBackground->color;
    for (float channel : {end.r - pack.r, end.g - pack.g, end.b - pack.b, end.a - pack.a})
        EXPECT_NEAR(channel, 0, 1e-5f);
    // A hidden cell of another word is not lit.
    b.board->ShakeWord(b.level->Word("sun"));
    RunFrames(b.scene, 2);
    for (WordBoardCell* c : b.board->GetWordGridCells(b.level->Word("sun"))) {
        if (c->CurrentState != WordBoardCell::State::Found) {
            EXPECT_FALSE(c->letterBackground->gameObject().activeSelf());
        }
    }
}

TEST(WordBoardGrid, PressOnACellRaisesTheBoardEventWithItsPosition) {
    CrossingBoard b;
    std::vector<std::pair<int, int>> clicks;
    b.board->OnWordBoardCellClicked.AddListener([&](int r, int c) { clicks.push_back({r, c}); });
    b.Setup();
    // The press is aimed at a screen position, so the cells must be laid out before ScreenOf is
    // asked for one.
    RunLayout(b.scene);
    WordBoardCell& cell = b.At(2, 3);
    Vector2 px = b.ScreenOf(cell.transform(), {0, 0});
    // Down and up at the same point make one click. The list comparison also fails if the event is
    // raised twice or with row and column swapped.
    b.events->PointerDown(px);
    b.events->PointerUp(px);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 3}}));
}

}  // namespace

namespace {

// Every level the game ships fits inside a board of the game screen's size.
TEST(WordBoards, EveryShippedLevelFitsInsideTheBoard) {
    // One grid board and one list board are made in the same area and reused for all levels, so
    // this also covers Setup after Clear. The grid board's corners, read once, serve as the limits
    // for both.
    PlayfieldScene s;
    GameObject& area = s.Area(1000, 800);
    WordBoardGrid& grid = WordBoardGrid::Create(area);
    WordBoardList& list = WordBoardList::Create(area);
    FakeRewards rewards;
    grid.rewards = list.rewards = &rewards;
    Vector2 bounds[4];
    grid.RectT().GetWorldCorners(bounds);
    int levels = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(BRENVIK_ASSETS) + "/levels")) {
        // The recursive walk also yields directories and other files, so only .json entries are
        // loaded as levels.
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        TestLevel level(text.str());
        SCOPED_TRACE(entry.path().string());
        bool isGrid = level.data.LevelType() == LevelData::Type::Grid;
        // The cast gives both branches the common type WordBoard&, so the calls below work on
        // either kind of board.
        WordBoard& board = isGrid ? static_cast<WordBoard&>(grid) : list;
        board.Setup(level.active);
        RunLayout(area);
        GameObject* container = isGrid ? grid.boardContainer : list.boardContainer;
        Vector2 corners[4];
        container->transform().GetWorldCorners(corners);
        EXPECT_GE(corners[0].x, bounds[0].x - 0.5f);
        EXPECT_GE(corners[0].y, bounds[0].y - 0.5f);
        EXPECT_LE(corners[2].x, bounds[2].x + 0.5f);
        EXPECT_LE(corners[2].y, bounds[2].y + 0.5f);
        for (const WordData& w : level.data.Words())  // every letter has its cell
            EXPECT_EQ(board.GetWordGridCells(w).size(), w.Word.size());
        // The next level may use the other board in this same area, so this one is emptied first,
        // while its level still exists.
        board.Clear();
        ++levels;
    }
    // With no level files the loop would check nothing and the test would pass, so at least one
    // must have been loaded.
    EXPECT_GT(levels, 0);
}

}  // namespace
