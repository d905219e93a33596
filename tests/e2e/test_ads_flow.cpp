// House ads end to end against a real brenvik-server: the consent popup in the EEA, the banner
// on the screens that allow it with the play field moved up, an interstitial between levels,
// rewarded ads watched to the end and closed early, the server's figures, and a server that
// is down.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "e2e/driver_helpers.h"
#include "e2e/game_server.h"

namespace brenvik::e2e {
namespace fs = std::filesystem;
namespace {

RunResult RunAds(const std::vector<std::string>& online, const fs::path& data, const std::string& script) {
    const fs::path fixtures(BRENVIK_FIXTURES);
    std::vector<std::string> args = online;
    args.insert(args.end(), {"--data-dir", data.string(), "--assets", (fixtures / "ads_small").string(), "--assets",
                             (fixtures / "shell_small").string(), "--assets", (fixtures / "core_small").string(),
                             "--seed", "5", "--frame-budget", "3000"});
    return RunScript("tick 2\n" + script, args);
}

// A new player's first online start: the two reward popups ...
const std::string kTakeRewards = TakeFirstStartRewards();
// ... and the server's welcome message.
const std::string kDismissMessage = TapWhenReady("DismissBtn") + "tick 0.6\n";

// The bottom edge of a layout box, in screen pixels.
double Bottom(const Json& box) { return box[1].get<double>() + box[3].get<double>(); }

// One figures line of `ads figures` for a kind: impressions, clicks, rewards summed.
std::array<long, 3> Figures(const std::string& table, const std::string& kind) {
    std::array<long, 3> sum{0, 0, 0};
    std::istringstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream cols(line);
        std::string id, k;
        long impressions = 0, clicks = 0, rewards = 0;
        if (cols >> id >> k >> impressions >> clicks >> rewards && k == kind) {
            sum[0] += impressions;
            sum[1] += clicks;
            sum[2] += rewards;
        }
    }
    return sum;
}


TEST(AdsFlow, ConsentInTheEeaThenTheBannerWhereScreensAllowIt) {
    GameServer server;
    REQUIRE_SERVER(server);
    ASSERT_TRUE(server.Restart(R"({"defaultCountry": "NO"})")) << server.startError;
    ScopedTempDir data("brenvik-ads-e2e");
    RunResult r = RunAds(OnlineArgs(server, data), data,
                         "await ConsentYesButton\nstate\n"  // 0: asked, alone
                         "tap ConsentYesButton\ntick 0.6\n" + kTakeRewards + "tick 2\n" + kDismissMessage +
                         "state\n"  // 1: banner loaded, hidden
                         "play\ntick 2\nstate\n");                  // 2: playing, banner shown
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]["ads"]["location"], "InEEA");
    EXPECT_EQ(s[0]["ads"]["consent"], "Unknown");
    // The question first and alone: the start-up rewards and message wait behind it.
    EXPECT_EQ(s[0]["popups"], Json::array({"consent"}));
    EXPECT_EQ(s[0]["ads"]["banner"]["state"], "None");
    EXPECT_TRUE(Has(s[0]["buttons"], "ConsentNoButton"));

    EXPECT_EQ(s[1]["ads"]["consent"], "Personalized");
    EXPECT_FALSE(Has(s[1]["popups"], "consent"));
    EXPECT_EQ(s[1]["screen"], "main");
    EXPECT_EQ(s[1]["ads"]["banner"]["state"], "Loaded");  // the home screen has no banner
    EXPECT_FALSE(s[1]["ads"]["banner"]["shown"].get<bool>());

    EXPECT_EQ(s[2]["screen"], "game");
    EXPECT_EQ(s[2]["ads"]["banner"]["state"], "Shown");
    EXPECT_TRUE(s[2]["ads"]["banner"]["shown"].get<bool>());
    const double height = s[2]["ads"]["banner"]["height"].get<double>();
    EXPECT_EQ(height, 160);

    // The same level without ads: the board's and the wheel's lower edges sit lower by the
    // banner's height.
    ScopedTempDir plain("brenvik-ads-e2e");
    RunResult off = RunAds({"--offline"}, plain, "play\ntick 2\nstate\n");
    ASSERT_EQ(off.exitStatus, 0);
    const Json without = off.States().back();
    EXPECT_EQ(without["ads"]["banner"]["state"], "None");
    EXPECT_NEAR(Bottom(without["layout"]["board"]) - Bottom(s[2]["layout"]["board"]), height, 1.5);
    EXPECT_NEAR(Bottom(without["layout"]["wheel"]) - Bottom(s[2]["layout"]["wheel"]), height, 1.5);

    // The answer is kept: the next start asks nothing.
    RunResult again = RunAds(OnlineArgs(server, data), data, "state\n");
    EXPECT_EQ(again.States().back()["ads"]["consent"], "Personalized");
    EXPECT_FALSE(Has(again.States().back()["popups"], "consent"));
    EXPECT_GE(Figures(server.Admin("ads figures"), "banner")[0], 1);
}

TEST(AdsFlow, InterstitialBetweenLevelsAndRewardsWatchedOrClosedEarly) {
    GameServer server;
    REQUIRE_SERVER(server);
    server.Admin("params set adCoins 40");
    ScopedTempDir data("brenvik-ads-e2e");
    RunResult r = RunAds(OnlineArgs(server, data), data,
                         kTakeRewards + kDismissMessage + "play\ntick 1\nstate\n"  // 0: the first level of a new player: no interstitial
                         "spell cats\nspell sat\n" + FinishShareStep() + "tick 0.9\n"
                         "tap NextLevelButton\ntick 0.5\nstate\n"       // 1: between levels
                         "tick 3.2\nstate\ntap CloseAdButton\ntick 1\nstate\n"  // 2, 3: closed
                         "tap RewardAdButton\ntick 1\nstate\n"          // 4: a rewarded ad
                         "tick 4.5\ntap CloseAdButton\ntick 1\nstate\n"  // 5: watched: paid
                         "tap OkButton\ntick 2\nstate\n"                // 6: the button is back
                         "tap RewardAdButton\ntick 2\ntap CloseAdButton\ntick 1\nstate\n");  // 7: early
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0]["ads"]["location"], "NotInEEA");
    EXPECT_EQ(s[0]["ads"]["overlay"], nullptr);
    EXPECT_EQ(s[0]["ads"]["interstitial"]["state"], "Loaded");

    EXPECT_EQ(s[1]["level"]["id"], "h-teab");
    EXPECT_EQ(s[1]["ads"]["overlay"], "interstitial");
    EXPECT_EQ(s[1]["ads"]["interstitial"]["state"], "Shown");
    EXPECT_GT(s[1]["ads"]["countdown"].get<double>(), 2);
    EXPECT_FALSE(Has(s[1]["buttons"], "CloseAdButton"));  // not before the countdown
    EXPECT_FALSE(Has(s[1]["buttons"], "HintButton"));     // the overlay covers the game
    EXPECT_TRUE(Has(s[2]["buttons"], "CloseAdButton"));
    EXPECT_EQ(s[3]["ads"]["overlay"], nullptr);
    EXPECT_EQ(s[3]["ads"]["interstitial"]["state"], "Loaded");  // the next one, loaded at once
    EXPECT_TRUE(Has(s[3]["buttons"], "RewardAdButton"));

    const int coins = s[3]["coins"];
    EXPECT_EQ(s[4]["ads"]["overlay"], "reward");
    EXPECT_TRUE(Has(s[4]["buttons"], "CloseAdButton"));
    EXPECT_EQ(s[5]["ads"]["overlay"], nullptr);
    EXPECT_TRUE(Has(s[5]["popups"], "reward_ad_granted"));
    EXPECT_EQ(s[5]["coins"], coins + 40);
    EXPECT_TRUE(Has(s[6]["buttons"], "RewardAdButton"));
    EXPECT_EQ(s[7]["ads"]["overlay"], nullptr);
    EXPECT_TRUE(s[7]["popups"].empty());
    EXPECT_EQ(s[7]["coins"], coins + 40);  // closed early: nothing paid

    bool interstitialEvent = false, rewardEvents = false;
    for (const Json& e : r.AllEvents()) {
        interstitialEvent |= e == Json::array({"int", "1"});
        rewardEvents |= e == Json::array({"rew", "1"});
    }
    EXPECT_TRUE(interstitialEvent);
    EXPECT_TRUE(rewardEvents);

    const std::string figures = server.Admin("ads figures");
    EXPECT_EQ(Figures(figures, "interstitial")[0], 1) << figures;
    EXPECT_EQ(Figures(figures, "reward")[0], 2) << figures;
    EXPECT_EQ(Figures(figures, "reward")[2], 1) << figures;
}

TEST(AdsFlow, WithTheServerDownThereAreNoAdsAndTheGamePlaysOn) {
    ScopedTempDir data("brenvik-ads-e2e");
    std::vector<std::string> online;
    {
        GameServer server;
        REQUIRE_SERVER(server);
        fs::copy_file(server.clientJson, data / "client.json");
        online = {"--online", (data / "client.json").string()};
    }  // stopped
    // Unreachable, the location is unknown, which counts as in the EEA: the player is asked.
    RunResult r = RunAds(online, data, "tick 3\ntap ConsentNoButton\nplay\ntick 2\nspell cats\nspell sat\n" + FinishShareStep() +
                                           "tick 0.9\nstate\n");
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    ASSERT_FALSE(r.States().empty()) << r.errors;
    const Json s = r.States().back();
    EXPECT_TRUE(Has(s["popups"], "level_complete"));
    EXPECT_EQ(s["ads"]["location"], "Unknown");
    EXPECT_EQ(s["ads"]["consent"], "NonPersonalized");
    EXPECT_EQ(s["ads"]["banner"]["state"], "None");
    EXPECT_EQ(s["ads"]["overlay"], nullptr);
    EXPECT_FALSE(Has(s["buttons"], "RewardAdButton"));
}

// The offer in the top bar: a play sign and what it pays, with the level's caption beside it on
// the longest caption the shipped levels have.
TEST(AdsFlow, TheRewardOfferShowsItsAmountBesideTheLevelCaption) {
    GameServer server;
    REQUIRE_SERVER(server);
    server.Admin("params set adCoins 25");
    ScopedTempDir data("brenvik-ads-e2e");
    const fs::path exeDir = fs::path(BRENVIK_EXE).parent_path();
    std::vector<std::string> args = OnlineArgs(server, data);
    args.insert(args.end(), {"--assets", (fs::path(BRENVIK_FIXTURES) / "ads_small").string(), "--assets", BRENVIK_ASSETS,
                             "--assets", (exeDir / "assets").string(), "--seed", "5", "--frame-budget", "3000"});
    RunResult r = RunScript(
        "tick 2\n" + kTakeRewards + kDismissMessage + "start 59 4 19\ntick 1\nawait RewardAdButton\ntick 0.5\nstate\n",
        args);
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    const Json s = r.States().back();
    const Json& texts = s["layout"]["topBarTexts"];
    ASSERT_TRUE(texts.contains("TopBar/LevelCaption/Text")) << texts.dump();
    EXPECT_EQ(texts["TopBar/LevelCaption/Text"]["text"], "LEVEL 6000");
    ASSERT_TRUE(texts.contains("RewardAdButton/Label")) << texts.dump();
    EXPECT_EQ(texts["RewardAdButton/Label"]["text"], "+25");
    const Json caption = texts["TopBar/LevelCaption/Text"]["box"];
    const Json& buttons = s["layout"]["buttons"];
    for (const char* name : {"RewardAdButton", "BackButton"}) {
        ASSERT_TRUE(buttons.contains(name)) << name;
        const Json b = buttons[name];
        const bool apart = caption[0].get<int>() >= b[0].get<int>() + b[2].get<int>() ||
                           b[0].get<int>() >= caption[0].get<int>() + caption[2].get<int>();
        EXPECT_TRUE(apart) << "the caption " << caption.dump() << " meets " << name << " " << b.dump();
    }
}

}  // namespace
}  // namespace brenvik::e2e
