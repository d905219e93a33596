// The online flows as a table of cases through the fault proxy (see e2e/online_cases.h): first
// start, second device, reinstall, finished game, token renewal, daily puzzle and special
// pack, the network failing in between, and bad answers on the way to the parameters and a
// pack's archive. A row states the server's stored row and the game's coins, position, popups
// and restore state at the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/online_cases.h"

namespace brenvik::e2e {
namespace {

using test::Fault;

// Coins after a device's first start: the start, the welcome gift and the day's bonus.
constexpr int kFirstStart = kStartCoins + kWelcomeGift + kDailyBonus;
// Coins the fixture's levels pay, in catalogue order (the category's coins and coin cells).
constexpr int kLevelCoins[] = {11, 10, 9, 20};
constexpr int Paid(int levels) {
    int sum = 0;
    for (int i = 0; i < levels; ++i) sum += kLevelCoins[i];
    return sum;
}
// A second device's own first start pays its rewards again (they are kept per device).
constexpr int kRewards = kWelcomeGift + kDailyBonus;

// A getProgress answer holding position with coins.
std::string Progress(const std::string& position, int coins) {
    return R"({"res":true,"response":{"playerID":"x","coinCnt":)" + std::to_string(coins) +
           R"(,"currLevelNum":1,"currLevel":")" + position + "\"}}";
}

const std::string kGet = "/api/getProgress", kAuth = "/api/authenticate";

// Device A plays the first two levels online: the server then holds "0,1,0".
const CaseRun kTwoLevelsOnA = {"A", StartUp(true) + PlayLevels(0, 2)};
const StoredRow kRowOfA = {kFirstStart + Paid(2), "0,1,0"};

std::string Fixture(const char* name) { return (std::filesystem::path(BRENVIK_FIXTURES) / "online" / name).string(); }

// Plays a daily or special level whose board is the fixture's first level, and closes its popup.
const std::string kPlayCatsBoard = "select cats\nselect sat\n" + FinishShareStep() +
                                   "tick 1\ntap Popup_dailyAndSpecialComplet/Card/OkButton\ntick 2\n";
// Coins that board pays as a daily or special level: dailyAndSpecialRewerdCoins and its coin cell.
constexpr int kDailyOrSpecialCoins = 25 + 1;

const std::vector<OnlineCase> kCases = {
    {"first start: rewards, one level, the copy uploaded",
     {{"A", StartUp(true) + PlayLevels(0, 1)}},
     {StoredRow{kFirstStart + Paid(1), "0,0,1"}, kFirstStart + Paid(1), {0, 0, 1}, {}, "done"}},

    {"second device: the cloud copy is restored and its start's rewards come on top",
     {kTwoLevelsOnA, {"B", StartUp(true)}},
     {kRowOfA, kRowOfA.coins + kRewards, {0, 1, 0}, {}, "done"},
     {},
     [](const CaseResult& r) {
         EXPECT_EQ(r.runs.back().States().back()["playCaption"], "PLAY LEVEL 3") << "the home screen shows it";
     }},

    {"second device, rewards after the restore: they are added to the restored coins",
     {kTwoLevelsOnA, {"B", StartUp(true), {Fault::Delay("/api/getGameParameters", 0.6)}}},
     {kRowOfA, kRowOfA.coins + kRewards, {0, 1, 0}, {}, "done"}},

    {"second device, restore after the rewards: they stay on top of the restored coins",
     {kTwoLevelsOnA, {"B", StartUp(true), {Fault::Delay(kGet, 0.6)}}},
     {kRowOfA, kRowOfA.coins + kRewards, {0, 1, 0}, {}, "done"}},

    // The restore lands before anyone taps the reward popups: what they pay counts from the
    // moment the rewards are granted, whatever the popups' order.
    {"second device, restore while the reward popups are open: both stay paid",
     {kTwoLevelsOnA, {"B", "tick 8\n" + StartUp(true), {Fault::Delay(kGet, 0.6)}}},
     {kRowOfA, kRowOfA.coins + kRewards, {0, 1, 0}, {}, "done"}},

    {"second device, getProgress fails twice: tried again, restored, then the next level uploads",
     {kTwoLevelsOnA, {"B", StartUp(true) + "tick 4\n" + PlayLevels(2, 1), {Fault::FailFirst(kGet, 2)}}},
     {StoredRow{kRowOfA.coins + kRewards + Paid(3) - Paid(2), "1,0,0"}, kRowOfA.coins + kRewards + Paid(3) - Paid(2),
      {1, 0, 0}, {}, "done"}},

    {"second device, getProgress cut short once: tried again and restored",
     {kTwoLevelsOnA, {"B", StartUp(true) + "tick 2\n", {Fault::Truncate(kGet, 10, 1)}}},
     {kRowOfA, kRowOfA.coins + kRewards, {0, 1, 0}, {}, "done"}},

    {"second device, getProgress never answers: a level played there is not uploaded over the copy",
     {kTwoLevelsOnA, {"B", StartUp(true) + "tick 8\n" + PlayLevels(0, 1), {Fault::Hang(kGet)}}},
     {kRowOfA, kFirstStart + Paid(1), {0, 0, 1}, {}, "failed"}},

    {"second device behind a captive portal: an HTML answer is no copy to overwrite",
     {kTwoLevelsOnA, {"B", StartUp(true) + "tick 8\n" + PlayLevels(0, 1), {Fault::Html(kGet)}}},
     {kRowOfA, kFirstStart + Paid(1), {0, 0, 1}, {}, "failed"}},

    {"second device, sign-in times out once: signed in again and restored",
     {kTwoLevelsOnA, {"B", StartUp(true) + "tick 3\n", {Fault::Hang(kAuth, 1)}}},
     {kRowOfA, kRowOfA.coins + kRewards, {0, 1, 0}, {}, "done"}},

    {"unusable cloud position: the server's row is kept",
     {kTwoLevelsOnA, {"B", StartUp(true) + PlayLevels(0, 1), {Fault::Answer(kGet, 200, Progress("9,9,9", 5))}}},
     {kRowOfA, kFirstStart + Paid(1), {0, 0, 1}, {}, "failed"}},

    // The read says there is no copy, so the device uploads its fresh progress at once.
    {"behind upload: the server keeps the further row and the game takes it",
     {kTwoLevelsOnA, {"B", StartUp(true), {Fault::Answer(kGet, 200, Progress("0", 0))}}},
     {kRowOfA, kRowOfA.coins + kRewards, {0, 1, 0}, {}, "done"}},

    {"finished game: a second device restores every level as done",
     {{"A", StartUp(true) + PlayLevels(0, 4)}, {"B", StartUp(true)}},
     {StoredRow{kFirstStart + Paid(4), "1,0,1"}, kFirstStart + Paid(4) + kRewards, {1, 0, 1}, {}, "done"}},

    {"reinstall: the wiped device gets its progress back",
     {kTwoLevelsOnA, {"A", StartUp(true), {}, true}},
     {kRowOfA, kRowOfA.coins + kRewards, {0, 1, 0}, {}, "done"}},

    {"renewal: a refused token is renewed and the read repeated",
     {kTwoLevelsOnA, {"B", StartUp(true), {Fault::Answer(kGet, 200, R"({"res":false,"response":"10002"})", 1)}}},
     {kRowOfA, kRowOfA.coins + kRewards, {0, 1, 0}, {}, "done"}},

    {"sign-in answer without a token: the server asks for a renewal, the read follows",
     {kTwoLevelsOnA, {"B", StartUp(true), {Fault::Answer(kAuth, 200, R"({"res":true,"response":"ok"})", 1)}}},
     {kRowOfA, kRowOfA.coins + kRewards, {0, 1, 0}, {}, "done"}},

    // One bad answer on the way to the parameters must not cut the device off for good.
    {"captive portal on the address echo: the next start gets the parameters and both rewards",
     {{"A", StartUp(false), {Fault::Html("/ip")}}, {"A", StartUp(true) + PlayLevels(0, 1)}},
     {StoredRow{kFirstStart + Paid(1), "0,0,1"}, kFirstStart + Paid(1), {0, 0, 1}, {}, "done"},
     {},
     [](const CaseResult& r) {
         const Json first = r.runs[0].States().back();
         EXPECT_FALSE(first["online"]["parameters"].get<bool>());
         EXPECT_EQ(first["coins"], kStartCoins);
     }},

    {"parameters answer without its rewards: nothing granted or marked, the next start pays both",
     {{"A", StartUp(false),
       {Fault::Answer("/api/getGameParameters", 200,
                      R"({"parData":[{"hintCoins":1,"adCoins":1,"multLtrHintCoins":1,"wordHintCoins":1,"adFreq":1}],)"
                      R"("msgData":[],"shopData":[]})")}},
      {"A", StartUp(true) + PlayLevels(0, 1)}},
     {StoredRow{kFirstStart + Paid(1), "0,0,1"}, kFirstStart + Paid(1), {0, 0, 1}, {}, "done"},
     {},
     [](const CaseResult& r) {
         const Json first = r.runs[0].States().back();
         EXPECT_EQ(first["prices"], Json::array({50, 100, 75})) << "the built-in prices stay";
         EXPECT_EQ(first["coins"], kStartCoins);
         EXPECT_TRUE(first["popups"].empty());
     }},

    // The first start waits offline until the server lists the new pack (it holds back rows of
    // the current second). Of the next start's getFiles the first is the day's puzzle, the
    // second the pack's archive: both hang past the time-out.
    {"pack download hangs: the entry says so and the next tap downloads the pack",
     {{"A", "wait 1.2\n", {}, false, true},
      {"A",
       StartUp(true) + PlayLevels(0, 1) + "tap SpecialPacksButton\ntick 1\ntap SpecialPack_0\ntick 2\nstate\n"
                                          "tap SpecialPack_0\nawait Level_0\ntick 1\n",
       {Fault::Hang("/api/getFile", 2)}}},
     {StoredRow{kFirstStart + Paid(1), "0,0,1"}, kFirstStart + Paid(1), {0, 0, 1}, {}, "done"},
     {"special add '" + (std::filesystem::path(BRENVIK_FIXTURES) / "online" / "sealife").string() + "' --name 'Sea Life'"},
     [](const CaseResult& r) {
         const auto states = r.runs[1].States();
         ASSERT_EQ(states.size(), 2u);
         for (const Json& s : states) ASSERT_EQ(s["specialPackList"].size(), 1u) << s.dump();
         EXPECT_EQ(states[0]["specialPackList"][0]["status"], "Download failed. Tap to try again.");
         EXPECT_EQ(states[0]["specialPackList"][0]["downloaded"], false);
         EXPECT_EQ(states[1]["screen"], "level");
         EXPECT_EQ(states[1]["specialPackList"][0]["downloaded"], true);
     }},

    {"daily puzzle: its coins reach the server at the same position",
     {{"A", StartUp(true) + "tap DailyPuzzleButton\ntick 1\n" + kPlayCatsBoard}},
     {StoredRow{kFirstStart + kDailyOrSpecialCoins, "0,0,0"}, kFirstStart + kDailyOrSpecialCoins, {0, 0, 0}, {}, "done"},
     {"daily upload --date " + TodayUtc() + " '" + Fixture("daily.json") + "'"}},

    {"special pack: a level's coins reach the server, the catalogue position stays",
     {kTwoLevelsOnA,
      {"A", StartUp(false) + "tap SpecialPacksButton\ntick 1\ntap SpecialPack_0\nawait Level_0\ntick 1\ntap Level_0\ntick 1\n" +
                kPlayCatsBoard}},
     {StoredRow{kRowOfA.coins + kDailyOrSpecialCoins, "0,1,0"}, kRowOfA.coins + kDailyOrSpecialCoins, {0, 1, 0}, {}, "done"},
     {"special add '" + Fixture("sealife") + "' --name 'Sea Life' --desc 'Waves'"}},

    {"offline progress then online: the further local copy is uploaded",
     {kTwoLevelsOnA, {"A", "tick 1.5\n" + PlayLevels(2, 1), {}, false, true}, {"A", StartUp(false)}},
     {StoredRow{kFirstStart + Paid(3), "1,0,0"}, kFirstStart + Paid(3), {1, 0, 0}, {}, "done"}},
};

// One test per row, so that the rows run side by side.
class OnlineCases : public ::testing::TestWithParam<size_t> {};

TEST_P(OnlineCases, NoLevelCoinOrRewardIsEverLost) {
    const OnlineCase& c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    RunOnlineCase(c);
}

INSTANTIATE_TEST_SUITE_P(Rows, OnlineCases, ::testing::Range<size_t>(0, kCases.size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return CaseTestName(kCases[info.param]); });

}  // namespace
}  // namespace brenvik::e2e
