#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/progression.h"
#include "core_harness.h"

namespace brenvik::test {
namespace {

using ::testing::ElementsAre;

// The level-complete card's data as plain numbers, every field after the level.
std::vector<int> Numbers(const PopupRequest& request) {
    const LevelCompletePayload* p = request.PayloadOf(kLevelCompletePopup);
    if (!p) return {};
    return {p->replay,          p->pointsBefore, p->pointsAwarded, p->categoryCoinsAwarded,
            p->categoryCoinsFrom, p->categoryCoinsTo, p->extraWords, p->extraCoinsFrom,
            p->extraCoinsTo,    p->lastLevel};
}

void Answer(const PopupRequest& request, std::optional<LevelCompleteChoice> choice) {
    request.Answer(kLevelCompletePopup, choice);
}

struct Completion : ::testing::Test {
    // Declared before game, so the session is torn down before its data folder is removed.
    TempDir dir;
    std::unique_ptr<Game> game;
    GameController* gc = nullptr;
    void Make(int multiplier = 1) {
        Game::Options o;
        o.config.coinsMultiplier = multiplier;
        // The new session is built before the assignment destroys the old one, and both use
        // dir.path. The old controller dies here, which is why gc is fetched again on the next
        // line.
        game = std::make_unique<Game>(dir.path, o);
        gc = game->gc;
    }
    void SetUp() override { Make(); }
    void SolveCats() {  // level (0,0,0)
        // The board holds just these two words, so the second call completes the level.
        gc->OnWordSelected("cats");
        gc->OnWordSelected("sat");
    }
    // Needs at least one recorded popup, as back() on an empty vector is undefined. Tick past the
    // popup delay first.
    const FakeViews::OpenPopup& LastPopup() { return game->views.popups.back(); }
};

TEST_F(Completion, FirstCompletionPaysLevelAndExtraWordsReplayPaysNothing) {
    Make(2);
    gc->SetCoins(100);
    gc->StartLevel(0, 0, 0);
    for (const char* extra : {"act", "cat", "scat"}) gc->OnWordSelected(extra);
    SolveCats();
    EXPECT_EQ(gc->Coins(), 126);
    EXPECT_EQ(gc->GamePoints(), 4);  // 4 letters x sqrt(1)
    EXPECT_TRUE(game->views.popups.empty()) << "the popup waits half a second";
    game->Tick(0.55);
    ASSERT_EQ(game->views.popups.size(), 1u);
    EXPECT_EQ(LastPopup().id, "level_complete");
    EXPECT_EQ(Numbers(LastPopup()), (std::vector<int>{0, 0, 4, 10, 100, 120, 3, 120, 126, 0}));
    LevelSaveData& state = game->State();
    EXPECT_TRUE(state.completed);
    EXPECT_TRUE(state.foundWords.empty());
    EXPECT_EQ(state.extraWords, 0);
    EXPECT_FALSE(game->meaningButton->activeSelf());
    EXPECT_EQ(gc->eventOutbox().back(), (std::pair<std::string, std::string>{"level finished", "R1"}));

    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("act");
    SolveCats();
    game->Tick(0.55);
    EXPECT_EQ(gc->Coins(), 126);
    EXPECT_EQ(gc->GamePoints(), 4);
    EXPECT_EQ(Numbers(LastPopup()), (std::vector<int>{1, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(GameController::wordAndMeaningArr().empty());
}

TEST_F(Completion, NoExtraWordsLeavesTheExtraEntriesZero) {
    gc->SetCoins(0);
    gc->StartLevel(0, 0, 0);
    SolveCats();
    game->Tick(0.55);
    EXPECT_EQ(gc->Coins(), 10);
    EXPECT_EQ(Numbers(LastPopup()), (std::vector<int>{0, 0, 4, 10, 0, 10, 0, 0, 0, 0}));
}

TEST_F(Completion, CategoryEndSetsTheMessageAndPlayNextCrossesCategoriesAndPacks) {
    gc->StartLevel(0, 0, 0);
    SolveCats();
    EXPECT_FALSE(GameController::catNewStart());
    game->Tick(0.55);
    Answer(LastPopup(), LevelCompleteChoice::PlayNext);
    EXPECT_EQ(gc->CurrentActiveLevel()->levelData->Id(), "h-teab");
    EXPECT_TRUE(game->log.With("msg.catCompeltPopUp").empty());

    for (const char* w : {"tea", "bat", "ate"}) gc->OnWordSelected(w);
    EXPECT_TRUE(GameController::catNewStart());
    game->Tick(0.55);
    game->log.clear();
    Answer(LastPopup(), LevelCompleteChoice::PlayNext);
    EXPECT_EQ(gc->CurrentActiveLevel()->levelData->Id(), "s-dogs");
    EXPECT_THAT(game->log.With("msg."), ElementsAre("msg.generatePopupforLevel", "msg.catCompeltPopUp"));
    EXPECT_FALSE(GameController::catNewStart());

    for (const char* w : {"dog", "god", "dogs"}) gc->OnWordSelected(w);
    game->Tick(0.55);
    Answer(LastPopup(), LevelCompleteChoice::PlayNext);
    EXPECT_EQ(gc->CurrentActiveLevel()->levelData->Id(), "l-one");  // first level of the next pack

    gc->OnWordSelected("one");
    EXPECT_TRUE(gc->LastLevelCompleted());
    EXPECT_EQ((std::vector<int>{gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex()}),
              (std::vector<int>{1, 0, 1}));
    game->Tick(0.55);
    EXPECT_EQ(Numbers(LastPopup()).back(), 1);
    game->log.clear();
    Answer(LastPopup(), LevelCompleteChoice::PlayNext);
    EXPECT_THAT(game->log.lines, ElementsAre("screen.Home", "ui.UpdateUI"));
}

TEST_F(Completion, EveryWayOutOfThePopupButPlayNextGoesBack) {
    gc->StartLevel(0, 0, 0);
    SolveCats();
    game->Tick(0.55);
    // The "back" button too: the board under the card was reset for a replay. An answer of
    // another type than the card's reads as no choice.
    struct Case { const char* name; std::optional<std::any> answer; };
    for (const Case& c : std::vector<Case>{{"cancelled", std::nullopt},
                                           {"back", std::any(LevelCompleteChoice::Back)},
                                           {"a word", std::any(std::string("play_next"))},
                                           {"a number", std::any(7)}}) {
        game->log.clear();
        LastPopup().closed(c.answer ? &*c.answer : nullptr);
        EXPECT_THAT(game->log.lines, ElementsAre("screen.Back")) << c.name;
    }
}

TEST_F(Completion, PlayNextShowsTheGameScreenWithTheNextLevel) {
    gc->StartLevel(0, 0, 0);
    SolveCats();
    game->Tick(0.55);
    game->log.clear();
    Answer(LastPopup(), LevelCompleteChoice::PlayNext);
    EXPECT_EQ(gc->CurrentActiveLevel()->levelData->Id(), "h-teab");
    EXPECT_EQ(game->log.With("screen."), (std::vector<std::string>{"screen.Show game"}));
}

TEST_F(Completion, SignedInPlayerUploadsProgressAfterwards) {
    game->views.loggedIn = true;
    gc->StartLevel(0, 0, 0);
    SolveCats();
    // 84 frames bring no upload and 12 more do, so the upload falls between 1.4 and 1.6 seconds
    // after completion.
    game->Tick(1.4);
    EXPECT_TRUE(game->log.With("ui.saveGame").empty());
    game->Tick(0.2);
    EXPECT_EQ(game->log.With("ui.saveGame").size(), 1u);
}

TEST_F(Completion, GetLvlIndexMarksEverythingBeforeThePosition) {
    struct Case { int p, c, l; std::vector<std::string> completed; };
    for (const Case& k : std::vector<Case>{{0, 0, 0, {}},
                                           {0, 0, 1, {"h-cats"}},
                                           {0, 1, 0, {"h-cats", "h-teab"}},
                                           {1, 0, 0, {"h-cats", "h-teab", "s-dogs"}},
                                           {1, 0, 1, {"h-cats", "h-teab", "s-dogs", "l-one"}}}) {
        TempDir d;
        Game g(d.path);
        g.gc->getLvlIndex(k.p, k.c, k.l);
        std::vector<std::string> got;
        for (auto& [id, state] : g.gc->levelSaveDatas())
            if (state->completed) got.push_back(id);
        EXPECT_EQ(got, k.completed) << k.p << k.c << k.l;
    }
}

TEST_F(Completion, GetLvlIndexResetsTheStateThePlayedLevelHolds) {
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("cats");
    std::shared_ptr<LevelSaveData> held = gc->CurrentActiveLevel()->levelSaveData;
    gc->getLvlIndex(0, 0, 1);
    EXPECT_EQ(gc->GetLevelSaveData("h-cats"), held);
    EXPECT_TRUE(held->completed);
    EXPECT_TRUE(held->foundWords.empty());
    EXPECT_EQ(game->Grid(), (std::vector<std::string>{"____", "..._", "..._"}));
    gc->OnWordSelected("sat");  // progress after the restore reaches the table
    EXPECT_EQ(gc->GetLevelSaveData("h-cats")->foundWords, std::vector<std::string>{"sat"});
}

TEST_F(Completion, GiveCoinsAndDailyBonus) {
    Make(3);
    gc->SetCoins(10);
    gc->GiveCoins(5, true);
    gc->GiveCoins(5, false);
    EXPECT_EQ(gc->Coins(), 30);
    GameController::Amounts amounts = GameController::amounts();
    amounts.dailyRew = 40;
    GameController::SetAmounts(amounts);
    gc->RewardDailyBonus();
    EXPECT_EQ(gc->Coins(), 70);
    ASSERT_EQ(LastPopup().id, "DailyRewardPopup");
    const CoinGrant* grant = LastPopup().PayloadOf(kDailyRewardPopup);
    ASSERT_NE(grant, nullptr);
    EXPECT_EQ((std::vector<int>{grant->amount, grant->coinsBefore, grant->coinsAfter}), (std::vector<int>{40, 30, 70}));
    EXPECT_EQ(gc->eventOutbox().back(), (std::pair<std::string, std::string>{"drw", "40"}));
}

TEST(Progression, PointsNextLevelAndUnlocking) {
    for (auto [number, letters, points] : std::vector<std::tuple<int, std::string, int>>{
             {1, "abcde", 5}, {12, "abcdef", 18}, {100, "abcdefg", 70}}) {
        LevelData l(R"({"letters":")" + letters + R"("})");
        l.GameLevelNumber = number;
        EXPECT_EQ(CalculateGamePointsAwardedForLevel(l), points) << number;
    }
    // The next level to play is pack 1, category 1, level 2. Everything before it is completed,
    // that level itself is open, and what follows is locked.
    Unlocking u{{1, 1, 2, false}, false};
    EXPECT_FALSE(u.IsPackLocked(1));
    EXPECT_TRUE(u.IsPackLocked(2));
    EXPECT_TRUE(u.IsPackCompleted(0));
    EXPECT_FALSE(u.IsPackCompleted(1));
    EXPECT_TRUE(u.IsCategoryCompleted(1, 0));
    EXPECT_TRUE(u.IsCategoryLocked(1, 2));
    // Indices are only compared with the position, not with a catalogue, so a category or level
    // number that exists nowhere gets an answer too.
    EXPECT_FALSE(u.IsCategoryLocked(0, 5));
    EXPECT_TRUE(u.IsLevelLocked(1, 1, 3));
    EXPECT_FALSE(u.IsLevelLocked(1, 1, 2));
    EXPECT_FALSE(u.IsLevelLocked(1, 0, 9));
    // The override opens everything, including the pack and level found locked above.
    u.debugDisableLocking = true;
    EXPECT_FALSE(u.IsPackLocked(2));
    EXPECT_FALSE(u.IsLevelLocked(1, 1, 3));
}

TEST(Progression, NextLevelStopsAtTheFirstUncompletedState) {
    TempDir d;
    Game g(d.path);
    EXPECT_EQ(ComputeNextLevelIndices(g.gc->packInfos, g.gc->levelSaveDatas(), false),
              (ProgressPosition{0, 0, 0, false}));
    g.gc->getLvlIndex(0, 1, 0);
    EXPECT_EQ(ComputeNextLevelIndices(g.gc->packInfos, g.gc->levelSaveDatas(), false),
              (ProgressPosition{0, 1, 0, false}));
    auto started = std::make_shared<LevelSaveData>(*g.gc->GetLevelData(0, 1, 0));
    g.gc->KeepLevelSave("s-dogs", started);  // started, not completed
    EXPECT_EQ(ComputeNextLevelIndices(g.gc->packInfos, g.gc->levelSaveDatas(), false),
              (ProgressPosition{0, 1, 0, false}));
    g.gc->getLvlIndex(1, 0, 1);
    EXPECT_EQ(ComputeNextLevelIndices(g.gc->packInfos, g.gc->levelSaveDatas(), false),
              (ProgressPosition{1, 0, 1, true}));
}

}  // namespace
}  // namespace brenvik::test
