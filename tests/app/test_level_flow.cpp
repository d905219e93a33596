// Timings between the level and the menus: the next level after an early back key, the
// targeted-hint mode on leaving the level, and hint prices arriving late from the server.
#include <gtest/gtest.h>

#include "app/shell_harness.h"
#include "e2e/driver_helpers.h"
#include "online/game_parameters.h"
#include "platform/text.h"
#include "shell/sound_manager.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

struct LevelFlow : ShellScene {
    void Tap(const std::string& name, double then = 0.4) {
        ASSERT_TRUE(Run("tap " + name)) << out.str();
        Seconds(then);
    }
};

TEST_F(LevelFlow, PlayNextAfterAnEarlyBackKeyShowsTheNextLevel) {
    PlayFromTheLevelList();
    ASSERT_TRUE(Run("select cats"));
    ASSERT_TRUE(Run("select sat"));
    Seconds(e2e::kShareStepSeconds);
    Tap("DismissBtn", 0.1);            // completed; the card opens half a second later
    ASSERT_TRUE(Run("key back"));  // before it does: back to the level list
    Seconds(0.8);
    ASSERT_EQ(popups().ActivePopupIds(), (std::vector<std::string>{"level_complete"}));
    EXPECT_EQ(screens().CurrentScreenId(), "level");
    Tap("NextLevelButton");
    EXPECT_EQ(screens().CurrentScreenId(), "game");
    EXPECT_EQ(gc().CurrentActiveLevel()->levelData->Id(), "h-teab");
}

TEST_F(LevelFlow, TheLevelCompleteSoundPlaysAsTheCardOpens) {
    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound);
    SoundManager::SoundInfo fanfare;
    fanfare.id = "level-complete";
    sound->soundInfos.push_back(fanfare);  // the fixture ships no sounds
    PlayFromTheLevelList();
    ASSERT_TRUE(Run("select cats"));
    ASSERT_TRUE(Run("select sat"));
    Seconds(e2e::kShareStepSeconds);
    Tap("DismissBtn", 0.3);
    auto played = [&] {
        std::vector<std::string> ids = sound->TakePlayedIds();
        return std::count(ids.begin(), ids.end(), "level-complete");
    };
    EXPECT_EQ(played(), 0);  // not before the card
    Seconds(0.3);
    ASSERT_EQ(popups().ActivePopupIds(), (std::vector<std::string>{"level_complete"}));
    EXPECT_EQ(played(), 1);
}

TEST_F(LevelFlow, LeavingTheLevelEndsTheTargetedHintMode) {
    PlayFromTheLevelList();
    ASSERT_TRUE(Run("hint target"));
    ASSERT_TRUE(gc().PlayerSelectingHint());
    ASSERT_TRUE(Run("key back"));
    Seconds(0.4);
    EXPECT_FALSE(gc().PlayerSelectingHint());
    Tap("Level_0");
    EXPECT_FALSE(State()["selectingHint"]);
    EXPECT_FALSE(State()["targetHint"]["prompt"]);

    // A level started while the mode is on (the next one) starts without it too.
    ASSERT_TRUE(Run("hint target"));
    ASSERT_TRUE(gc().PlayerSelectingHint());
    gc().StartLevel(0, 0, 1);
    EXPECT_FALSE(gc().PlayerSelectingHint());
}

TEST_F(LevelFlow, HintPriceLabelsFollowParametersThatArriveLate) {
    Seconds(3);  // a slow network: long after the start-up refresh
    GameParameters* params = GameParameters::Instance();
    ASSERT_TRUE(params);
    ASSERT_TRUE(params->ApplyParameters(
        R"({"parData":[{"hintCoins":70,"multLtrHintCoins":90,"wordHintCoins":110,"adCoins":0,"oneTimeRew":0,)"
        R"("dailyRew":0,"adFreq":3}],"msgData":[],"shopData":[]})"));
    Seconds(1.1);
    EXPECT_EQ(ui().coinsPerHintText->text, "70");
    EXPECT_EQ(ui().coinsPerMultiHintText->text, "90");
    EXPECT_EQ(ui().coinsPerTargetHintText->text, "110");
    EXPECT_EQ(State()["prices"], Json::array({70, 90, 110}));
}

}  // namespace
