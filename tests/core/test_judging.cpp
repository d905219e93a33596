#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_harness.h"

namespace brenvik::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Members are built in this order: the folder first, then the game that uses it, then the
// reference into that game. Teardown runs the other way, so the game ends before its folder does.
struct Judging : ::testing::Test {
    TempDir dir;
    Game game{dir.path};
    GameController& gc = *game.gc;
    void SetUp() override { gc.StartLevel(0, 0, 0); }  // "cats" across, "sat" down
    // Clears the log first, so the lines returned belong to this word alone. They are a copy,
    // which a later call cannot change.
    std::vector<std::string> Select(const std::string& word) {
        game.log.clear();
        gc.OnWordSelected(word);
        return game.log.lines;
    }
};

TEST_F(Judging, EveryOutcomeTellsTheViewsAndRecordsWhatItShould) {
    struct Case {
        std::string word;
        WordVerdict verdict;
        std::vector<std::string> calls;
        std::vector<std::string> found;
        int extra;
    };
    std::vector<Case> cases = {
        {"cats", WordVerdict::Target,
         {"grid.ShowWord cats", "selected.SetCorrect", "sound word-correct"}, {"cats"}, 0},
        {"cats", WordVerdict::AlreadyFound,
         {"selected.SetAlreadyFound", "grid.ShakeWord cats", "sound word-already-found"}, {"cats"}, 0},
        {"act", WordVerdict::Extra,
         {"extra.SetNumExtraWordsFound 1", "selected.SetExtraWord", "sound word-extra"}, {"cats", "act"}, 1},
        {"act", WordVerdict::AlreadyFound,
         {"selected.SetAlreadyFound", "extra.ShakeContainer", "sound word-already-found"}, {"cats", "act"}, 1},
        {"at", WordVerdict::TooShort, {"selected.SetWrong", "sound word-invalid"}, {"cats", "act"}, 1},
        {"at", WordVerdict::TooShort, {"selected.SetWrong", "sound word-invalid"}, {"cats", "act"}, 1},
        {"tsa", WordVerdict::Invalid, {"selected.SetWrong", "sound word-invalid"}, {"cats", "act"}, 1},
        // "ACT" starts with "A", which has no dictionary file: not a word at all.
        {"ACT", WordVerdict::Invalid, {"selected.SetWrong", "sound word-invalid"}, {"cats", "act"}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Select(c.word), c.calls) << c.word;
        EXPECT_EQ(gc.lastJudgement().verdict, c.verdict) << c.word;
        EXPECT_EQ(game.Found(), c.found) << c.word;
        EXPECT_EQ(game.State().extraWords, c.extra) << c.word;
    }
    EXPECT_EQ(game.Grid(), (std::vector<std::string>{"cats", "..._", "..._"}));
    EXPECT_THAT(GameController::wordAndMeaningArr(),
                ElementsAre(ExtWordData{"cats", "more than one cat"}, ExtWordData{"act", "to do something"}));
    EXPECT_TRUE(game.meaningButton->activeSelf());
}

TEST_F(Judging, TooShortNoticeShowsForTwoSeconds) {
    Select("at");
    EXPECT_TRUE(game.tooShortNotice->activeSelf());
    // 1.9 seconds is just short of the limit; the next 0.2 brings it to 2.1, just past.
    game.Tick(1.9);
    EXPECT_TRUE(game.tooShortNotice->activeSelf());
    game.Tick(0.2);
    EXPECT_FALSE(game.tooShortNotice->activeSelf());
}

TEST_F(Judging, NothingHappensBeforeTheFirstLevelStart) {
    TempDir other;
    Game fresh(other.path);
    fresh.log.clear();
    fresh.gc->OnWordSelected("cats");
    fresh.gc->ShowHint();
    fresh.gc->TogglePlayerSelectingHint();
    fresh.gc->OnWordGridCellClicked(0, 0);
    EXPECT_THAT(fresh.log.lines, IsEmpty());
    EXPECT_EQ(fresh.gc->CurrentActiveLevel(), nullptr);
}

TEST(JudgingCrossings, LastMissingLetterCompletesTheCrossingWordFirst) {
    TempDir dir;
    Game game(dir.path);
    HeldShareStep share(game.log);
    game.gc->shareStep = &share;
    game.gc->StartLevel(0, 0, 1);  // tea / bat / ate across, eat down the middle
    game.gc->OnWordSelected("tea");
    game.gc->OnWordSelected("ate");
    game.log.clear();
    game.gc->OnWordSelected("bat");
    EXPECT_EQ(game.Found(), (std::vector<std::string>{"tea", "ate", "bat", "eat"}));
    ASSERT_EQ(game.gc->lastReveal().completedCrossings.size(), 1u);
    EXPECT_EQ(game.gc->lastReveal().completedCrossings[0]->Word, "eat");
    EXPECT_EQ(game.gc->lastReveal().filledCells, (std::vector<Cell>{{1, 0}, {1, 1}, {1, 2}}));
    EXPECT_THAT(game.log.With("grid."), ElementsAre("grid.ShowWord eat", "grid.ShowWord bat"));
    EXPECT_THAT(game.log.With("share."), ElementsAre("share.showSharePopup done"));
    EXPECT_FALSE(share.completedWhenOpened) << "a regular level is completed only by completion";
    // The crossing word gets no meaning of its own; the spelled ones do.
    EXPECT_EQ(GameController::wordAndMeaningArr().size(), 3u);
    EXPECT_EQ(game.Grid(), (std::vector<std::string>{"tea", "bat", "ate"}));
}

TEST(JudgingCrossings, TargetWithoutDictionaryEntryGetsAnEmptyMeaning) {
    TempDir dir;
    Game game(dir.path);
    game.gc->StartLevel(1, 0, 0);  // "one": no dictionary file for "o"
    game.gc->OnWordSelected("one");
    EXPECT_EQ(game.gc->lastJudgement().verdict, WordVerdict::Target);
    // The board was complete, so the level completed and the list was emptied afterwards.
    EXPECT_TRUE(GameController::wordAndMeaningArr().empty());
    EXPECT_TRUE(game.State().completed);
}

TEST(JudgingCrossings, DailyBoardIsMarkedCompletedBeforeTheShareStep) {
    TempDir dir;
    Game game(dir.path);
    HeldShareStep share(game.log);
    game.gc->shareStep = &share;
    game.views.specOrDaily = true;
    LevelData daily(R"({"id":"daily-1","type":0,"letters":"neo","rowCount":1,"colCount":3,
                        "words":[{"word":"one","rowIndex":0,"colIndex":0}]})");
    PackInfo pack;
    CategoryInfo cat;
    auto level = std::make_shared<ActiveLevel>();
    level->packInfo = &pack;
    level->categoryInfo = &cat;
    level->levelData = &daily;
    level->levelSaveData = std::make_shared<LevelSaveData>(daily);
    game.gc->StartLevel(level, true, false, true, 0);
    game.gc->OnWordSelected("one");
    EXPECT_EQ(share.opened, 1);
    EXPECT_TRUE(share.completedWhenOpened);
    EXPECT_THAT(GameController::dailyPuzzleArr(), ElementsAre(ExtWordData{"one", ""}));
    EXPECT_TRUE(GameController::wordAndMeaningArr().empty());
    int coins = game.gc->Coins();
    game.gc->dismissSharePopup();
    EXPECT_EQ(game.gc->Coins(), coins + 25);
    EXPECT_EQ(game.Found(), std::vector<std::string>{"one"}) << "a daily state is not reset";
    game.Tick(0.6);
    EXPECT_THAT(game.log.With("popup"), ElementsAre("popup dailyAndSpecialComplet"));
    ASSERT_EQ(game.views.popups.size(), 1u);
    EXPECT_NE(game.views.popups[0].PayloadOf(kDailyOrSpecialCompletePopup), nullptr);

    // The board stays complete; the help button's step pays nothing more.
    game.gc->showDailyPopupShare(level, true);
    game.gc->dismissSharePopup();
    game.gc->dismissSharePopup();
    EXPECT_EQ(game.gc->Coins(), coins + 25);
}

TEST(JudgingCrossings, HelpStepNeverCompletesARegularLevel) {
    TempDir dir;
    Game game(dir.path);  // no share panel: the step closes at the next frame
    game.gc->StartLevel(0, 0, 0);
    // Every word counted as found: the board is complete, yet no word was spelled.
    for (const WordData& w : game.gc->CurrentActiveLevel()->levelData->Words())
        game.gc->CurrentActiveLevel()->levelSaveData->foundWords.push_back(w.Word);
    int coins = game.gc->Coins();
    game.gc->showSharePopup(game.gc->CurrentActiveLevel(), true);
    game.Tick(2.0);
    EXPECT_FALSE(game.State().completed);
    EXPECT_EQ(game.gc->Coins(), coins);
    EXPECT_TRUE(game.log.With("popup").empty());
}

TEST(JudgingLists, ListLevelShowsOnTheListBoard) {
    TempDir dir;
    Game game(dir.path);
    // Cleared before the start, so the lines of the start itself are checked: the grid is only
    // emptied, and the list board gets the level.
    game.log.clear();
    game.gc->StartLevel(0, 1, 0);
    EXPECT_THAT(game.log.With("grid."), ElementsAre("grid.Clear"));
    EXPECT_THAT(game.log.With("list."), ElementsAre("list.Setup s-dogs"));
    game.gc->OnWordSelected("god");
    EXPECT_THAT(game.log.With("list.ShowWord"), ElementsAre("list.ShowWord god"));
    EXPECT_TRUE(game.State().characterGrid.empty());
}

}  // namespace
}  // namespace brenvik::test
