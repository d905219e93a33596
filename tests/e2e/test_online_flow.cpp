// Whole runs of the game against a real brenvik-server on a loopback port: the first online
// start, cloud progress across data folders, push messages, and an offline start that sends
// nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "e2e/driver_helpers.h"
#include "e2e/game_server.h"
#include "platform/file_util.h"

namespace brenvik::e2e {
namespace fs = std::filesystem;
namespace {

// RunOnline starts the game against a test's own server, and AllOf gathers what the states report
// about requests and messages. Server parameters are set through Admin before the run, so that the
// first start already meets them; afterwards the game's last state and the server's own event list
// are checked. Runs that share a ScopedTempDir act as restarts of one installation: the device id,
// the rewards already paid and the words found carry over.
std::string SmallAssets() { return (fs::path(BRENVIK_FIXTURES) / "core_small").string(); }

// extra goes last, after the server, asset and seed arguments.
RunResult RunOnline(const GameServer& server, const fs::path& data, const std::string& script,
                    std::vector<std::string> extra = {}) {
    std::vector<std::string> args = OnlineArgs(server, data);
    args.insert(args.end(), {"--assets", SmallAssets(), "--seed", "5"});
    args.insert(args.end(), extra.begin(), extra.end());
    return RunScript(script, args);
}

// Every "requests" and "messages" entry of the run's states, joined.
std::vector<std::string> AllOf(const RunResult& r, const char* key) {
    // Messages are arrays and are kept as compact JSON text such as ["push","Hello","World"],
    // which is why the tests search for quoted parts; requests are plain strings.
    std::vector<std::string> out;
    for (const Json& s : r.States())
        for (const Json& v : s["online"][key]) out.push_back(v.is_array() ? v.dump() : v.get<std::string>());
    return out;
}


TEST(OnlineFlow, FirstStartGetsRewardsPricesAndMessagesAndTheServerKeepsTheEvents) {
    GameServer server;
    REQUIRE_SERVER(server);
    server.Admin("params set hintCoins 35");
    server.Admin("params set oneTimeRew 120");
    server.Admin("params set dailyRew 30");
    ScopedTempDir data("brenvik-online-e2e");
    // The start's cards come one at a time: the welcome gift, the daily bonus, the message.
    RunResult r = RunOnline(server, data, "tick 8\nstate\n" + TakeFirstStartRewards() + "state\n");
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    ASSERT_EQ(r.States().size(), 2u);
    const Json waiting = r.States().front();
    EXPECT_EQ(waiting["popups"], Json::array({"oneTimeRewPopup"}));
    EXPECT_EQ(waiting["online"]["messages"].dump().find("\"S\""), std::string::npos) << "not before the rewards";
    Json s = r.States().back();
    EXPECT_EQ(s["prices"][0], 35) << "the server's price";
    EXPECT_TRUE(s["online"]["connected"].get<bool>());
    EXPECT_TRUE(s["online"]["signedIn"].get<bool>());
    EXPECT_TRUE(s["online"]["token"].get<bool>());
    EXPECT_EQ(s["online"]["country"], "US");
    auto requests = AllOf(r, "requests");
    for (const char* expected : {"GET /api/getGameParameters", "POST /api/authenticate", "GET /api/getProgress",
                                 "POST /api/saveEvent", "GET /api/getFile"})
        EXPECT_TRUE(HasPart(requests, expected)) << expected;
    EXPECT_TRUE(HasPart(AllOf(r, "messages"), "\"S\"")) << "the start-up message";
    // Coins: the configured start plus both rewards.
    int start = 0;
    if (auto cfg = ReadFile(fs::path(SmallAssets()) / "config" / "game.json"))
        start = static_cast<int>(JsonReader::Int(*JsonReader::Parse(*cfg), "coinsToStart"));
    EXPECT_EQ(s["coins"], start + 150);

    std::string events = server.Admin("events list");
    EXPECT_NE(events.find("otr"), std::string::npos) << events;
    EXPECT_NE(events.find("drw"), std::string::npos) << events;

    // A second start the same day: no reward again, no new look-ups.
    RunResult again = RunOnline(server, data, "tick 8\nstate\n");
    EXPECT_EQ(again.States().back()["coins"], start + 150);
    EXPECT_FALSE(HasPart(AllOf(again, "requests"), "GET /ip"));
}

TEST(OnlineFlow, PushMessagesWhileRunningAndAtLaunch) {
    GameServer server;
    REQUIRE_SERVER(server);
    ScopedTempDir data("brenvik-online-e2e");
    // The device id exists once the game has run; the message is sent while the second run waits.
    RunOnline(server, data, "tick 2\n");
    auto device = ReadFile(data.path / "data" / "device-id");
    // Checked before the thread starts: leaving the test with a joinable std::thread would end the
    // process.
    ASSERT_TRUE(device);
    std::thread sender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        server.Admin("push send --device " + *device + " --title Hello --msg World");
    });
    RunResult r = RunOnline(server, data, "tick 2\nwait 5\nstate\ntap fcmMsgPopupPanel/UIContainer/DismissBtn\nstate\n",
                            {"--push-title", "", "--push-msg", "Opened from a notification"});
    // Joined before the next ASSERT for the same reason, and because the thread uses server and
    // device by reference.
    sender.join();
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    auto messages = AllOf(r, "messages");
    // dump() writes no spaces, so the expected text has to keep this compact form.
    EXPECT_TRUE(HasPart(messages, R"(["push","message","Opened from a notification"])")) << ::testing::PrintToString(messages);
    EXPECT_TRUE(HasPart(messages, R"(["push","Hello","World"])")) << ::testing::PrintToString(messages);
}

TEST(OnlineFlow, AnOfflineStartSendsNothingAndKeepsTheBuiltInPrices) {
    ScopedTempDir data("brenvik-online-e2e");
    // The first pass is offline by its flag, the second because its arguments name no server.
    for (const std::vector<std::string>& flags : {std::vector<std::string>{"--offline"}, std::vector<std::string>{}}) {
        std::vector<std::string> args = {"--data-dir", data.string(), "--assets", SmallAssets()};
        args.insert(args.end(), flags.begin(), flags.end());
        RunResult r = RunScript("tick 3\nplay\nselect cats\ntick 2\nstate\n", args);
        ASSERT_EQ(r.exitStatus, 0) << r.errors;
        Json s = r.States().back();
        EXPECT_TRUE(s["online"]["requests"].empty());
        EXPECT_FALSE(s["online"]["connected"].get<bool>());
        EXPECT_EQ(s["prices"], Json::array({50, 100, 75}));
        // The second pass reuses the data folder, so cats is already found when it is spelled
        // again; it still appears once.
        EXPECT_EQ(s["level"]["found"], Json::array({"cats"}));
    }
}

}  // namespace
}  // namespace brenvik::e2e
