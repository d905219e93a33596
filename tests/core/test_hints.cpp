#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/hint_choice.h"
#include "core_harness.h"

namespace brenvik::test {
namespace {

using ::testing::ElementsAre;

struct Hints : ::testing::Test {
    TempDir dir;
    Game game{dir.path};
    GameController& gc = *game.gc;
    HeldShareStep share{game.log};
    void SetUp() override {
        gc.shareStep = &share;  // keep a completed board on screen
        gc.SetCoins(1000);
    }
    std::vector<bool> Flags(const std::string& word) { return *game.State().hintIndicesUsed.Find(word); }
};

TEST_F(Hints, SingleHintGoesToTheSmallestIndexEarlierWordWinningTies) {
    gc.StartLevel(0, 0, 0);  // Words(): sat (down col 3), cats (across row 0)
    game.log.clear();
    gc.ShowHint();  // both at index 0: sat is earlier
    EXPECT_THAT(game.log.With("grid."), ElementsAre("grid.ShowLetterForHint sat 0"));
    EXPECT_EQ(game.Grid(), (std::vector<std::string>{"___s", "..._", "..._"}));
    game.log.clear();
    gc.ShowHint();  // sat now at 1, cats still at 0
    EXPECT_THAT(game.log.With("grid."), ElementsAre("grid.ShowLetterForHint cats 0"));
    EXPECT_EQ(gc.Coins(), 1000 - 2 * 50);
    EXPECT_THAT(game.log.With("sound"), ElementsAre("sound hint-used"));
    EXPECT_EQ(gc.eventOutbox().back(), (std::pair<std::string, std::string>{"item used", "single"}));
}

TEST_F(Hints, HintSkipsCellsFilledByCrossingWords) {
    gc.StartLevel(0, 0, 1);  // eat runs down through tea, bat and ate
    gc.OnWordSelected("tea");
    gc.OnWordSelected("bat");
    ActiveLevel& level = *gc.CurrentActiveLevel();
    const WordData& eat = *level.levelData->GetLevelWordData("eat");
    EXPECT_EQ(Flags("eat"), std::vector<bool>(3, false));
    EXPECT_EQ(gc.GetHintIndex(level, eat), 2);
    EXPECT_EQ(gc.GetHintIndex(level, *level.levelData->GetLevelWordData("tea")), -1);
}

TEST_F(Hints, PriceMustBeCoveredExactlyOrTheShopIsOffered) {
    struct Case { std::function<void()> buy; int price; };
    for (const Case& c : {Case{[&] { gc.ShowHint(); }, 50}, Case{[&] { gc.ShowMultiHint(); }, 100}}) {
        gc.StartLevel(0, 0, 0);
        gc.SetCoins(c.price - 1);
        game.log.clear();
        c.buy();
        EXPECT_THAT(game.log.lines, ElementsAre("popup not_enough_coins"));
        EXPECT_EQ(gc.Coins(), c.price - 1);
        gc.SetCoins(c.price);
        c.buy();
        EXPECT_EQ(gc.Coins(), 0);
    }
}

TEST_F(Hints, MultiHintStopsWhenCellsRunOutAndCompletesTheBoardOnce) {
    gc.StartLevel(0, 0, 1);
    gc.OnWordSelected("tea");
    gc.OnWordSelected("ate");  // row 1 (b, a, t) is all that is hidden
    game.log.clear();
    gc.ShowMultiHint();
    EXPECT_EQ(game.log.With("grid.ShowLetterForHint").size(), 3u);
    EXPECT_EQ(game.Grid(), (std::vector<std::string>{"tea", "bat", "ate"}));
    EXPECT_EQ(share.opened, 1);
    EXPECT_EQ(gc.Coins(), 900);
    EXPECT_TRUE(IsBoardComplete(*gc.CurrentActiveLevel()->levelData, game.State()));
}

TEST_F(Hints, MultiHintIsRepeatableForASeed) {
    auto run = [](unsigned seed) {
        TempDir d;
        Game::Options o;
        o.seed = seed;
        o.config.numToShowForMultiHint = 3;
        Game g(d.path, o);
        g.gc->SetCoins(1000);
        g.gc->StartLevel(0, 0, 0);
        g.gc->ShowMultiHint();
        return g.Grid();
    };
    EXPECT_EQ(run(11), run(11));
    auto grid = run(11);
    int shown = 0;
    for (auto& row : grid)
        for (char c : row) shown += c != '_' && c != '.';
    EXPECT_EQ(shown, 3);
}

TEST_F(Hints, HintThatCanRevealNothingChargesNothing) {
    gc.StartLevel(0, 1, 0);  // a list level: the multi-letter hint has nothing to reveal
    game.log.clear();
    gc.ShowMultiHint();
    EXPECT_EQ(gc.Coins(), 1000);
    EXPECT_TRUE(game.log.lines.empty());

    gc.StartLevel(0, 0, 0);
    gc.OnWordSelected("cats");
    gc.OnWordSelected("sat");  // every letter shown
    game.log.clear();
    gc.ShowHint();
    gc.ShowMultiHint();
    EXPECT_EQ(gc.Coins(), 1000);
    EXPECT_TRUE(game.log.lines.empty());
}

TEST_F(Hints, TargetHintOnACrossingCellRevealsItForTheEarlierWord) {
    gc.StartLevel(0, 0, 0);
    gc.TogglePlayerSelectingHint();
    EXPECT_TRUE(gc.PlayerSelectingHint());
    gc.OnWordGridCellClicked(1, 0);  // not a word cell: ignored, still armed
    EXPECT_TRUE(gc.PlayerSelectingHint());
    game.log.clear();
    gc.OnWordGridCellClicked(0, 3);
    EXPECT_FALSE(gc.PlayerSelectingHint());
    EXPECT_THAT(game.log.With("grid."), ElementsAre("grid.ShowLetterForHint sat 0"));
    EXPECT_EQ(Flags("sat"), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Flags("cats"), std::vector<bool>(4, false));
    EXPECT_EQ(game.Grid()[0], "___s");
    EXPECT_EQ(gc.Coins(), 1000 - 75);
    gc.TogglePlayerSelectingHint();
    gc.OnWordGridCellClicked(0, 3);  // already shown: ignored
    EXPECT_TRUE(gc.PlayerSelectingHint());
    EXPECT_EQ(gc.Coins(), 1000 - 75);
}

TEST_F(Hints, ArmingAndCancellingSendsTwoEventsAndChargesNothing) {
    gc.StartLevel(0, 0, 0);
    gc.TakeEvents();
    gc.TogglePlayerSelectingHint();
    gc.TogglePlayerSelectingHint();
    EXPECT_EQ(gc.eventOutbox(), (std::vector<std::pair<std::string, std::string>>{
                                  {"item used", "target"}, {"item used", "target"}}));
    EXPECT_EQ(game.log.With("ui.UpdatePlayerSelectingHint").size(), 2u);
    EXPECT_EQ(gc.Coins(), 1000);
    gc.SetCoins(74);
    game.log.clear();
    gc.TogglePlayerSelectingHint();
    EXPECT_FALSE(gc.PlayerSelectingHint());
    EXPECT_THAT(game.log.lines, ElementsAre("popup not_enough_coins"));
}

TEST_F(Hints, TargetHintArmedThenCoinsSpentRevealsNothingAtTheTap) {
    gc.StartLevel(0, 0, 0);
    gc.SetCoins(75);
    gc.TogglePlayerSelectingHint();
    gc.SetCoins(74);  // spent elsewhere while armed
    game.log.clear();
    gc.OnWordGridCellClicked(0, 3);
    EXPECT_EQ(gc.Coins(), 74);
    EXPECT_FALSE(gc.PlayerSelectingHint());
    EXPECT_THAT(game.log.With("popup"), ElementsAre("popup not_enough_coins"));
    EXPECT_TRUE(game.log.With("grid.").empty());
    EXPECT_EQ(game.Grid()[0], "____");
}

TEST_F(Hints, HintCompletingAWordShowsItAndAddsItsMeaning) {
    gc.StartLevel(0, 0, 0);
    gc.OnWordSelected("cats");  // fills sat's first cell
    const std::vector<ExtWordData> before = GameController::wordAndMeaningArr();
    gc.ShowHint();
    gc.ShowHint();
    EXPECT_EQ(game.Found(), (std::vector<std::string>{"cats", "sat"}));
    EXPECT_THAT(game.log.With("grid.ShowWord"), ElementsAre("grid.ShowWord cats", "grid.ShowWord sat"));
    std::vector<ExtWordData> added = GameController::wordAndMeaningArr();
    ASSERT_GE(added.size(), before.size());
    added.erase(added.begin(), added.begin() + static_cast<long>(before.size()));
    EXPECT_THAT(added, ElementsAre(ExtWordData{"sat", "past of sit"}));
    EXPECT_EQ(share.opened, 1);
}

TEST_F(Hints, ListLevelHintsFlagLettersUntilTheWordIsFound) {
    gc.StartLevel(0, 1, 0);  // Words(): dog, god, dogs
    gc.ShowHint();
    EXPECT_EQ(Flags("dog"), (std::vector<bool>{true, false, false}));
    gc.TogglePlayerSelectingHint();
    gc.OnWordGridCellClicked(1, 2);  // god, letter 2
    EXPECT_EQ(Flags("god"), (std::vector<bool>{false, false, true}));
    gc.ShowHint();  // dog 1 vs god 0: god wins
    EXPECT_EQ(Flags("god"), (std::vector<bool>{true, false, true}));
    gc.ShowHint();  // dog 1 ties god 1: dog
    gc.ShowHint();  // god 1: god is found
    gc.ShowHint();  // dog 2 vs dogs 0: dogs
    EXPECT_EQ(game.Found(), std::vector<std::string>{"god"});
    EXPECT_EQ(Flags("dogs"), (std::vector<bool>{true, false, false, false}));
    gc.TogglePlayerSelectingHint();
    gc.OnWordGridCellClicked(1, 0);  // god is found: ignored
    EXPECT_TRUE(gc.PlayerSelectingHint());
    gc.OnWordGridCellClicked(0, 2);
    EXPECT_EQ(game.Found(), (std::vector<std::string>{"god", "dog"}));
    EXPECT_THAT(game.log.With("list.ShowWord"), ElementsAre("list.ShowWord god", "list.ShowWord dog"));
}

}  // namespace
}  // namespace brenvik::test
