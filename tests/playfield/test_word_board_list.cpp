// The list board: columns, cells per word, fitting inside the board, and its coins.
#include <gtest/gtest.h>

#include "platform/layout_pass.h"
#include "platform/text.h"
#include "playfield/ui_factory.h"
#include "playfield/word_board_list.h"
#include "playfield_harness.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

// n distinct words of `length` letters: "aaa", "aab", ...
std::vector<std::string> Words(int n, int length = 3) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        std::string w(static_cast<size_t>(length), 'a');
        // The last two letters count in base 26: i = 27 gives "abb" for length 3. This needs a
        // length of at least 2, and words stay distinct and within a to z up to n = 676.
        w[w.size() - 1] = static_cast<char>('a' + i % 26);
        w[w.size() - 2] = static_cast<char>('a' + i / 26);
        out.push_back(w);
    }
    return out;
}

TEST(WordBoardList, ColumnsHoldTheWordsInLevelOrderWithTheSurplusFirst) {
    struct Case {
        int words;
        std::vector<int> columns;
    };
    // With three columns the remainder goes to the first ones: 13 = 3 * 4 + 1 gives 5, 4, 4 and 20
    // = 3 * 6 + 2 gives 7, 7, 6. Two words stay in a single column.
    const Case cases[] = {{2, {2}}, {12, {4, 4, 4}}, {13, {5, 4, 4}}, {20, {7, 7, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlayfieldScene s;
        auto level = TestLevel::List(Words(c.words));
        WordBoardList& board = WordBoardList::Create(s.Area(1000, 800));
        board.Setup(level->active);
        EXPECT_EQ(board.ColumnSizes(c.words), c.columns);
        // ColumnSizes only reports the split, so the children of the built columns are counted as
        // well.
        std::vector<int> actual;
        for (GameObject* column : board.columns())
            actual.push_back(static_cast<int>(column->children().size()));
        EXPECT_EQ(actual, c.columns);
        // Words fill the first column first; each cell knows its word and letter index.
        const std::vector<WordData>& words = level->data.Words();
        const WordData& last = words.back();
        std::vector<WordBoardCell*> cells = board.GetWordGridCells(last);
        ASSERT_EQ(cells.size(), 3u);
        // Row is the word's index in the level, not its line within a column: the last of 20 words
        // has Row 19 although it is sixth in the third column.
        EXPECT_EQ(cells[2]->Row, c.words - 1);
        EXPECT_EQ(cells[2]->Col, 2);
        EXPECT_EQ(cells[2]->letterText->text, Ui::DisplayLetters(std::string(1, last.Word[2])));
        // Unlike crossing words on the grid, list words share no cells, so 20 words of three
        // letters need 60.
        EXPECT_EQ(board.wordBoardCellPool.ActiveCount(), c.words * 3);
    }
}

TEST(WordBoardList, ABigListShrinksToFitTheBoardAndASmallOneKeepsScaleOne) {
    struct Case {
        int words, length;
        bool shrinks;
    };
    for (const Case& c : {Case{20, 7, true}, Case{2, 3, false}}) {
        SCOPED_TRACE(c.words);
        PlayfieldScene s;
        auto level = TestLevel::List(Words(c.words, c.length));
        WordBoardList& board = WordBoardList::Create(s.Area(1000, 700));
        board.Setup(level->active);
        RunLayout(s.scene);
        RectTransform& container = board.boardContainer->transform();
        // This is the size before scaling, which is why it can be wider than the board; the scale
        // is read separately below.
        Vector2 size = container.size();
        // Three columns of seven-letter words side by side.
        float gutter = static_cast<float>(board.spaceBetweenColumns);
        if (c.words == 20) {
            // Seven cells of 120 with six gaps of 5 make a column 870 wide, so three take 2610
            // plus two gutters, far more than the 1000 available.
            EXPECT_NEAR(size.x, 3 * (7 * 120 + 6 * 5) + 2 * gutter, 0.5f);
        }
        float scale = container.localScale.x;
        if (c.shrinks) {
            EXPECT_LT(scale, 1);
            // The tighter direction decides, so one scale fits both width and height without
            // distorting the letters. The width alone keeps it below 1000 / 2610, about 0.38.
            EXPECT_FLOAT_EQ(scale, std::min(1000 / size.x, 700 / size.y));
        } else {
            EXPECT_FLOAT_EQ(scale, 1);
        }
        Vector2 boardCorners[4], listCorners[4];
        board.RectT().GetWorldCorners(boardCorners);
        // World corners include the scale, so the fit is judged on the list as shown, not on its
        // unscaled size.
        container.GetWorldCorners(listCorners);
        EXPECT_GE(listCorners[0].x, boardCorners[0].x - 0.5f);
        EXPECT_LE(listCorners[2].y, boardCorners[2].y + 0.5f);
    }
}

TEST(WordBoardList, EveryLetterOfACoinWordPaysEvenOnACompletedLevel) {
    PlayfieldScene s;
    auto level = TestLevel::List({"ant", "bee"}, {"bee"});
    // On the grid board a completed level loses its coin markers at Setup; here they must stay and
    // still pay.
    level->state->completed = true;
    FakeRewards rewards;
    WordBoardList& board = WordBoardList::Create(s.Area(1000, 700));
    board.rewards = &rewards;
    board.Setup(level->active);
    for (WordBoardCell* c : board.GetWordGridCells(level->Word("bee")))
        EXPECT_TRUE(c->coinObject->activeSelf());
    board.ShowWord(level->Word("ant"));
    EXPECT_TRUE(rewards.given.empty());
    board.ShowWord(level->Word("bee"));
    // The three letters of "bee" are paid in one call of 3, not three calls of 1, and "ant" before
    // it made no call at all.
    EXPECT_EQ(rewards.given, std::vector<int>{3});
    EXPECT_EQ(rewards.flownFromCount, std::vector<size_t>{3});
    // A word that is not on the board has no cells and changes nothing.
    WordData stranger;
    stranger.Word = "owl";
    EXPECT_TRUE(board.GetWordGridCells(stranger).empty());
    // Letter 0 is already outside the empty cell list, so the call has to return without touching
    // a cell.
    board.ShowLetterForHint(stranger, 0);
}

}  // namespace
