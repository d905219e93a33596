// Whole runs of the game's online content against a real brenvik-server: today's daily puzzle
// played to the end, a special pack downloaded, opened and a level of it completed, the level
// and category messages at their moments, and the cloud copy restored into a fresh data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "e2e/driver_helpers.h"
#include "e2e/game_server.h"
#include "platform/file_util.h"

namespace brenvik::e2e {
namespace fs = std::filesystem;
namespace {

std::string SmallAssets() { return (fs::path(BRENVIK_FIXTURES) / "core_small").string(); }
fs::path OnlineFixtures() { return fs::path(BRENVIK_FIXTURES) / "online"; }

// A server whose only content is what a test adds (no seeded packs, puzzle or message).
struct ContentServer : GameServer {
    ContentServer() : GameServer("--no-seed") {}
    // The server holds back catalogue rows of the current second (a device that asked in that
    // second would miss rows added later in it): a game started at once would see none.
    void Settle() const { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); }
};

RunResult RunGame(const GameServer& server, const fs::path& data, const std::string& script) {
    std::vector<std::string> args = OnlineArgs(server, data);
    args.insert(args.end(), {"--assets", SmallAssets(), "--seed", "5"});
    return RunScript(script, args);
}

// Waits for the start-up requests; a first start also closes its two reward popups.
std::string Start(bool firstStart) {
    std::string s = "tick 8\n";
    if (firstStart) s += TakeFirstStartRewards();
    return s;
}

// Spells every word and closes the share step the full board opens, which completes the level.
std::string Finish(std::initializer_list<const char*> words) {
    std::string s;
    for (const char* w : words) s += std::string("select ") + w + "\n";
    return s + FinishShareStep() + "tick 1\n";
}

std::vector<std::string> Requests(const RunResult& r) {
    std::vector<std::string> out;
    for (const Json& s : r.States())
        for (const Json& v : s["online"]["requests"]) out.push_back(v.get<std::string>());
    return out;
}


TEST(OnlineContent, TheDailyPuzzlePaysOnceAndStaysDoneForTheDay) {
    ContentServer server;
    REQUIRE_SERVER(server);
    server.Admin("daily upload --date " + TodayUtc() + " '" + (OnlineFixtures() / "daily.json").string() + "'");
    ScopedTempDir data("brenvik-content-e2e");

    RunResult r = RunGame(server, data,
                      Start(true) + "state\ntap DailyPuzzleButton\ntick 1\nstate\nselect cats\nselect sat\n"
                                    "tick " + std::to_string(kShareStepSeconds) + "\nstate\ntap DismissBtn\ntick 0.6\nstate\n"
                                    "tick 1\nstate\ntap Popup_dailyAndSpecialComplet/Card/OkButton\ntick 1\nstate\n");
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors()) << r.errors;
    auto s = r.States();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0]["daily"], Json({{"available", true}, {"completed", false}}));
    EXPECT_EQ(s[1]["screen"], "game");
    EXPECT_EQ(s[1]["level"]["id"], "daily-" + TodayUtc());
    EXPECT_EQ(s[1]["topBar"]["level"], "DAILY PUZZLE");
    // The reward comes as the share step closes, with its own popup.
    const int beforeReward = s[2]["coins"].get<int>();
    EXPECT_TRUE(s[2]["daily"]["completed"].get<bool>()) << "done as the board fills";
    EXPECT_EQ(s[3]["coins"].get<int>(), beforeReward + 25);
    EXPECT_EQ(s[3]["popups"], Json::array({"dailyAndSpecialComplet"}));
    // The card names the amount, and the counter counts up to the new total as it opens.
    EXPECT_TRUE(Has(s[3]["popupTexts"], "Well done. 25 coins are in your purse.")) << s[3]["popupTexts"].dump();
    const int counting = std::stoi(s[3]["coinsShown"].get<std::string>());
    EXPECT_GE(counting, beforeReward);
    EXPECT_LT(counting, beforeReward + 25);
    EXPECT_EQ(s[4]["coinsShown"], std::to_string(beforeReward + 25));
    EXPECT_EQ(s[5]["screen"], "main");
    EXPECT_TRUE(s[5]["daily"]["completed"].get<bool>());
    EXPECT_NE(server.Admin("events list --name 'level finished'").find("\tD\t"), std::string::npos);

    // Later the same day: the kept file, no download, the board as it was left, no second reward.
    RunResult again = RunGame(server, data, Start(false) + "state\ntap DailyPuzzleButton\ntick 1\nstate\ntick 3\nstate\n");
    ASSERT_EQ(again.exitStatus, 0) << ::testing::PrintToString(again.Errors()) << again.errors;
    auto t = again.States();
    EXPECT_FALSE(HasPart(Requests(again), "GET /api/getFile"));
    EXPECT_EQ(t[0]["daily"], Json({{"available", true}, {"completed", true}}));
    EXPECT_EQ(t[1]["level"]["completed"], true);
    EXPECT_EQ(t[1]["level"]["found"].size(), 2u);
    EXPECT_EQ(t[2]["coins"], t[0]["coins"]);
    EXPECT_TRUE(t[2]["popups"].empty());

    // With no network the puzzle on the device still plays.
    RunResult offline = RunScript("tick 2\nstate\ntap DailyPuzzleButton\ntick 1\nstate\n",
                                  {"--data-dir", data.string(), "--assets", SmallAssets(), "--offline"});
    ASSERT_EQ(offline.exitStatus, 0) << ::testing::PrintToString(offline.Errors()) << offline.errors;
    auto o = offline.States();
    EXPECT_EQ(o[0]["daily"], Json({{"available", true}, {"completed", true}}));
    EXPECT_EQ(o[1]["screen"], "game");
    EXPECT_EQ(o[1]["level"]["id"], "daily-" + TodayUtc());
    EXPECT_EQ(o[1]["level"]["found"].size(), 2u);
}

TEST(OnlineContent, WithoutTodaysPuzzleTheButtonSaysSoAndStaysHome) {
    ScopedTempDir data("brenvik-content-e2e");
    RunResult r = RunScript("tick 2\ntap DailyPuzzleButton\ntick 0.5\nstate\ntap DailyPuzzlePopupPanel/UIContainer/OkButton\n"
                            "tick 0.5\nstate\n",
                            {"--data-dir", data.string(), "--assets", SmallAssets(), "--offline"});
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    EXPECT_EQ(s[0]["daily"], Json({{"available", false}, {"completed", false}}));
    EXPECT_EQ(s[0]["screen"], "main");
    ASSERT_EQ(s[0]["online"]["messages"].size(), 1u);
    EXPECT_EQ(s[0]["online"]["messages"][0][0], "dailyPuzzle");
    EXPECT_EQ(s[1]["buttons"][0], "PlayButton") << "the notice closed, the menu reachable again";
}

TEST(OnlineContent, ASpecialPackIsDownloadedOnceAndKeepsItsProgress) {
    ContentServer server;
    REQUIRE_SERVER(server);
    server.Admin("special add '" + (OnlineFixtures() / "sealife").string() + "' --name 'Sea Life' --desc 'Waves'");
    server.Settle();
    ScopedTempDir data("brenvik-content-e2e");

    RunResult r = RunGame(server, data,
                      Start(true) + "tap SpecialPacksButton\ntick 1\nstate\ntap SpecialPack_0\nawait Level_0\ntick 1\nstate\n"
                                    "tap Level_0\ntick 1\n" + Finish({"cats", "sat"}) +
                                    "state\ntap Popup_dailyAndSpecialComplet/Card/OkButton\ntick 1\nstate\n");
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors()) << r.errors;
    auto s = r.States();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0]["specialPacks"], Json::array({"Sea Life"}));
    const Json& listed = s[0]["specialPackList"][0];
    EXPECT_EQ(listed["downloaded"], false);
    EXPECT_EQ(listed["picture"], true);
    EXPECT_EQ(listed["status"], "Tap to download");

    // Downloaded, unpacked and opened: three levels, only the first open.
    EXPECT_EQ(s[1]["screen"], "level");
    EXPECT_EQ(s[1]["specialPackList"][0]["downloaded"], true);
    EXPECT_EQ(s[1]["specialPackList"][0]["levels"], 3);
    EXPECT_EQ(s[1]["topBar"]["category"], "Sea Life");
    ASSERT_EQ(s[1]["levels"].size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s[1]["levels"][i]["number"], i + 1);
        EXPECT_EQ(s[1]["levels"][i]["locked"], i > 0) << i;
    }
    EXPECT_TRUE(fs::is_directory(data.path / "data" / ".dummy" / "spec_pac" / "sealife"));
    EXPECT_FALSE(fs::exists(data.path / "data" / ".dummy" / "spec_pac" / "sealife.zip"));

    // The level completed: back on the pack's list, the next level open.
    EXPECT_EQ(s[2]["popups"], Json::array({"dailyAndSpecialComplet"}));
    EXPECT_EQ(s[3]["screen"], "level");
    EXPECT_EQ(s[3]["levels"][0]["completed"], true);
    EXPECT_EQ(s[3]["levels"][1]["locked"], false);
    EXPECT_EQ(s[3]["levels"][2]["locked"], true);
    EXPECT_NE(server.Admin("events list --name 'level finished'").find("SPeL1"), std::string::npos)
        << "the pack's short name and level number";

    // After a restart with the catalogue copy damaged meanwhile: the pack is listed again, no
    // second download, the progress as it was; replaying the completed level starts an empty
    // board but keeps it completed.
    ASSERT_TRUE(WriteFileAtomic(data.path / "data" / "My_Database", std::string(8192, '\x5a')));
    RunResult again = RunGame(server, data, Start(false) + "tap SpecialPacksButton\ntick 1\nstate\n"
                                                       "tap SpecialPack_0\ntick 1\nstate\n"
                                                       "tap Level_0\ntick 1\nstate\n");
    ASSERT_EQ(again.exitStatus, 0) << ::testing::PrintToString(again.Errors()) << again.errors;
    auto t = again.States();
    EXPECT_EQ(t[0]["specialPacks"], Json::array({"Sea Life"}));
    EXPECT_EQ(t[0]["specialPackList"][0]["completed"], 1);
    EXPECT_EQ(t[0]["specialPackList"][0]["status"], "3 levels, 1 done");
    EXPECT_FALSE(HasPart(Requests(again), "GET /api/getFile"));
    EXPECT_EQ(t[1]["levels"][0]["completed"], true);
    EXPECT_EQ(t[1]["levels"][1]["locked"], false);
    EXPECT_EQ(t[2]["screen"], "game");
    EXPECT_TRUE(t[2]["level"]["found"].empty());
    EXPECT_EQ(t[2]["specialPackList"][0]["completed"], 1);
}

TEST(OnlineContent, LevelAndCategoryMessagesComeAtTheirMoments) {
    ContentServer server;
    REQUIRE_SERVER(server);
    server.Admin("message add --type L --title Tip --body 'Bonus words pay coins'");
    server.Admin("message add --type P --title Well --body 'A category done'");
    ScopedTempDir data("brenvik-content-e2e");
    // The messages' popups are named by their place in the answer: L is 0, P is 1.
    const std::string dismissL = "tap GetMsgPopupPanel/0/UIContainer/DismissBtn\ntick 0.5\n";
    const std::string dismissP = "tap GetMsgPopupPanel/1/UIContainer/DismissBtn\ntick 0.5\n";
    RunResult r = RunGame(server, data,
                      Start(true) + "play\ntick 0.5\nstate\n" + dismissL + Finish({"cats", "sat"}) +
                          "tap NextLevelButton\ntick 0.5\nstate\n" + dismissL +
                          Finish({"tea", "bat", "ate", "eat"}) + "tap NextLevelButton\ntick 0.5\nstate\n" +
                          dismissP + dismissL + "state\n");
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors()) << r.errors;
    auto s = r.States();
    ASSERT_EQ(s.size(), 4u);
    auto shown = [](const Json& state) {
        std::vector<std::string> types;
        for (const Json& m : state["online"]["messages"]) types.push_back(m[0].get<std::string>());
        return types;
    };
    EXPECT_EQ(shown(s[0]), std::vector<std::string>({"L"})) << "the home screen's play button";
    EXPECT_EQ(shown(s[1]), std::vector<std::string>({"L"})) << "the next level, inside the category";
    EXPECT_EQ(shown(s[2]), std::vector<std::string>({"L", "P"})) << "the next level opens a new category";
    EXPECT_EQ(s[2]["next"], Json::array({0, 1, 0}));
    EXPECT_EQ(s[3]["screen"], "game") << "dismissed, the level stays";
}

TEST(OnlineContent, CloudProgressReachesAFreshDataFolder) {
    ContentServer server;
    REQUIRE_SERVER(server);
    ScopedTempDir first("brenvik-content-e2e");
    RunResult played = RunGame(server, first, Start(true) + "play\ntick 0.5\n" + Finish({"cats", "sat"}) +
                                              "tap CloseButton\ntick 2\nstate\n");
    ASSERT_EQ(played.exitStatus, 0) << played.errors;
    const Json last = played.States().back();
    EXPECT_EQ(last["next"], Json::array({0, 0, 1}));
    EXPECT_TRUE(HasPart(Requests(played), "POST /api/saveProgress"));

    // The same player on a new device: only the account file comes along.
    ScopedTempDir second("brenvik-content-e2e");
    fs::create_directories(second.path / "data");
    fs::copy_file(first.path / "data" / "account.json", second.path / "data" / "account.json");
    RunResult restored = RunGame(server, second, Start(true) + "state\n");
    ASSERT_EQ(restored.exitStatus, 0) << restored.errors;
    const Json s = restored.States().back();
    EXPECT_EQ(s["next"], Json::array({0, 0, 1})) << "the position from the server";
    EXPECT_EQ(s["playCaption"], "PLAY LEVEL 2");
    EXPECT_GE(s["coins"].get<int>(), last["coins"].get<int>()) << "the server's coins, then this start's rewards";
}

}  // namespace
}  // namespace brenvik::e2e
