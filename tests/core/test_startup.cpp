#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_harness.h"
#include "platform/bounded_list.h"

namespace brenvik::test {
namespace {

using ::testing::ElementsAre;
using Events = std::vector<std::pair<std::string, std::string>>;

TEST(Startup, CreationInitialisesViewsAndWorksOutTheNextLevel) {
    TempDir dir;
    Game game(dir.path);
    EXPECT_THAT(game.log.lines, ElementsAre("grid.Initialize", "list.Initialize", "wheel.Initialize",
                                            "coins.SetCoinsText 0"));
    EXPECT_EQ(game.gc->packInfos.size(), 2u);
    EXPECT_EQ(game.gc->GetLevelData(1, 0, 0)->GameLevelNumber, 4);
    EXPECT_EQ(game.gc->SharePopupHeadings()[4],
              "Had a hard time solving this one? Share the pain with the image below.");
    EXPECT_EQ(GameController::Instance(), game.gc);
}

TEST(Startup, LevelStartTellsEveryViewInOrder) {
    TempDir dir;
    Game game(dir.path);
    game.log.clear();
    game.helpButton->SetActive(false);
    game.gc->StartLevel(0, 0, 0);
    EXPECT_THAT(game.log.lines,
                ElementsAre("ads.ShowInterstitialAd", "grid.Setup h-cats", "list.Clear",
                            "extra.SetNumExtraWordsFound 0", "wheel.Setup cats", "ui.OnNewLevelStarted"));
    EXPECT_TRUE(game.helpButton->activeSelf());
    EXPECT_FALSE(game.meaningButton->activeSelf()) << "no saved found words";
    EXPECT_EQ(game.gc->eventOutbox(), (Events{{"level opened", "R1"}}));
}

TEST(Startup, InterstitialCountdownTriesEveryThirdStartAndRetriesAfterAFailure) {
    TempDir dir;
    Game game(dir.path);
    std::vector<int> attempts;
    for (int start = 1; start <= 7; ++start) {
        game.log.clear();
        game.gc->StartLevel(0, 0, 0);
        if (!game.log.With("ads.").empty()) attempts.push_back(start);
    }
    EXPECT_EQ(attempts, (std::vector<int>{1, 4, 7}));

    game.views.adsSucceed = false;
    game.gc->SetLevelsTillAd(0);
    attempts.clear();
    for (int start = 1; start <= 3; ++start) {
        game.log.clear();
        game.gc->StartLevel(0, 0, 0);
        if (!game.log.With("ads.").empty()) attempts.push_back(start);
    }
    EXPECT_EQ(attempts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(game.gc->NumLevelsTillAdShows(), -3);
}

TEST(Startup, InterstitialCountdownAtOneCountsDownFirstThenTries) {
    TempDir dir;
    Game game(dir.path);
    game.gc->SetLevelsTillAd(1);
    game.gc->StartLevel(0, 0, 0);
    EXPECT_TRUE(game.log.With("ads.").empty());
    EXPECT_EQ(game.gc->NumLevelsTillAdShows(), 0);
    game.log.clear();
    game.gc->StartLevel(0, 0, 0);
    EXPECT_EQ(game.log.With("ads.").size(), 1u);
    EXPECT_EQ(game.gc->NumLevelsTillAdShows(), 2);  // shown: numLevelsTillAd (3), less this start
}

TEST(Startup, ANewLevelStartReplacesTheTimedInterstitialSchedule) {
    TempDir dir;
    Game game(dir.path);
    GameController::Amounts amounts = GameController::amounts();
    amounts.adFreq = 10;
    GameController::SetAmounts(amounts);
    game.gc->SetLevelsTillAd(5);  // keep level starts from asking
    game.gc->StartLevel(0, 0, 0);
    game.Tick(0.5);
    game.gc->StartLevel(0, 0, 1);
    game.log.clear();
    game.Tick(1.1);  // the first schedule would have fired at 1.0, the second fires at 1.5
    EXPECT_EQ(game.log.With("ads.").size(), 1u);
    game.log.clear();
    game.Tick(10.0);
    EXPECT_EQ(game.log.With("ads.").size(), 1u);
}

TEST(Startup, LevelOpenedNamesTheNextLevelToPlay) {
    TempDir dir;
    Game game(dir.path);
    game.gc->getLvlIndex(0, 1, 0);
    game.gc->SetNextLevelIndices();
    game.gc->TakeEvents();
    game.gc->StartLevel(0, 0, 0);  // a replay
    EXPECT_EQ(game.gc->eventOutbox(), (Events{{"level opened", "R3"}}));
    game.gc->getLvlIndex(1, 0, 1);
    game.gc->SetNextLevelIndices();
    game.gc->TakeEvents();
    game.gc->StartLevel(1, 0, 0);  // everything completed: the last level's number
    EXPECT_EQ(game.gc->eventOutbox(), (Events{{"level opened", "R4"}}));
}

TEST(Startup, StartPastTheEndChangesNothing) {
    TempDir dir;
    Game game(dir.path);
    game.meaningButton->SetActive(true);
    game.log.clear();
    game.gc->StartLevel(5, 0, 0);
    game.gc->StartLevel(0, 2, 0);
    EXPECT_TRUE(game.meaningButton->activeSelf());
    game.gc->StartLevel(0, 0, 9);
    EXPECT_TRUE(game.log.lines.empty());
    EXPECT_TRUE(game.gc->eventOutbox().empty());
    EXPECT_EQ(game.gc->CurrentActiveLevel(), nullptr);
}

TEST(Startup, PauseResumeAndEndEventsCarryTheLevelsValue) {
    TempDir dir;
    auto game = std::make_unique<Game>(dir.path);
    GameController& gc = *game->gc;
    LevelData daily(R"({"id":"d","type":1,"letters":"noe","words":[{"word":"one"}]})");
    PackInfo pack;
    CategoryInfo cat;
    auto level = std::make_shared<ActiveLevel>(ActiveLevel{&pack, &cat, &daily, nullptr});
    level->levelSaveData = std::make_shared<LevelSaveData>(daily);
    gc.StartLevel(level, true, false, true, 0);
    game->scene->SendApplicationPause(true);
    game->scene->SendApplicationPause(false);
    gc.StartLevel(level, true, true, false, 4);
    game->scene->SendApplicationPause(true);
    gc.StartLevel(0, 0, 0);
    game->scene->SendApplicationPause(false);
    Events expected = {{"level opened", "D"},     {"bg", "D"},   {"fg", "D"},
                       {"level opened", "SPFjordL4"}, {"bg", "SPFjordL4"},
                       {"level opened", "R1"},    {"fg", "R1"}};
    EXPECT_EQ(gc.eventOutbox(), expected);
}

TEST(Startup, AppClosedIsSentWhenTheControllerIsDestroyed) {
    TempDir dir;
    Game game(dir.path);
    struct Sender : IEventSender {
        std::vector<std::string> names;
        void sendEvent(const std::string& n, const std::string&) override { names.push_back(n); }
    } sender;
    game.gc->eventSender = &sender;
    // Clearing the scene here ends the controller while sender still exists; sender is declared
    // after game and would otherwise be destroyed first.
    game.scene->Clear();
    EXPECT_EQ(sender.names, std::vector<std::string>{"app closed"});
}

TEST(Startup, TheEventListNoDriverReadsStaysBoundedAndKeepsTheLatest) {
    TempDir dir;
    Game game(dir.path);
    for (int i = 0; i < 20000; ++i) game.gc->OnApplicationPause(i % 2 == 0);  // "bg" / "fg"
    game.gc->sendEvent("last", "x");
    EXPECT_LE(game.gc->eventOutbox().size(), kBoundedListCap);
    EXPECT_GE(game.gc->eventOutbox().size(), kBoundedListCap / 2);
    EXPECT_EQ(game.gc->eventOutbox().back(), (std::pair<std::string, std::string>{"last", "x"}));
}

}  // namespace
}  // namespace brenvik::test
