// Whole runs of the game core through the headless script driver of the real binary, on the
// small fixture catalogue. Each run first waits out the launch scene; the game scene opens on
// the home screen, and `play` / `start` open a level the way the menus do.
#include <gtest/gtest.h>

#include "e2e/driver_helpers.h"

namespace brenvik::e2e {
namespace {

RunResult RunCore(const std::string& script, const std::filesystem::path& dataDir,
                  const std::string& fixture = "core_small") {
    std::string assets = (std::filesystem::path(BRENVIK_FIXTURES) / fixture).string();
    return RunScript("tick 1.05\n" + script,
                     {"--data-dir", dataDir.string(), "--assets", assets, "--seed", "5"});
}

std::vector<std::string> Strings(const Json& arr) {
    std::vector<std::string> out;
    for (const Json& v : arr) out.push_back(v.get<std::string>());
    return out;
}

TEST(CoreFlow, PlaysALevelToCompletionAndMovesOn) {
    ScopedTempDir data("brenvik-core-e2e");
    RunResult r = RunCore(
        "play\n"
        "state\n"
        "select cats\n"
        "select act\n"
        "select zzz\n"
        "state\n"
        "select sat\n"  // the board is complete: the share step opens
        + FinishShareStep() +  // closing it completes the level
        "tick 0.6\n"
        "state\n",
        data);
    ASSERT_EQ(r.exitStatus, 0) << (r.lines.empty() ? "" : r.lines[0]);
    auto s = r.States();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]["level"]["id"], "h-cats");
    EXPECT_EQ(s[0]["level"]["type"], "grid");
    EXPECT_EQ(Strings(s[0]["level"]["words"]), (std::vector<std::string>{"sat", "cats"}));
    EXPECT_EQ(Strings(s[0]["level"]["grid"]), (std::vector<std::string>{"____", "..._", "..._"}));
    EXPECT_EQ(s[0]["coins"], 100);  // coinsToStart of the fixture's config
    EXPECT_EQ(s[0]["prices"], Json::array({50, 100, 75}));

    EXPECT_EQ(Strings(s[1]["level"]["found"]), (std::vector<std::string>{"cats", "act"}));
    EXPECT_EQ(Strings(s[1]["level"]["grid"]), (std::vector<std::string>{"cats", "..._", "..._"}));
    EXPECT_EQ(s[1]["level"]["extraWords"], 1);
    EXPECT_EQ(s[1]["meanings"],
              Json::parse(R"([["cats","more than one cat"],["act","to do something"]])"));

    EXPECT_EQ(s[2]["level"]["completed"], true);
    // Category reward, one extra word, and the board's coin cell in "cats".
    EXPECT_EQ(s[2]["coins"], 100 + 10 + 1 + 1);
    EXPECT_EQ(s[2]["points"], 4);
    EXPECT_EQ(s[2]["next"], Json::array({0, 0, 1}));
    EXPECT_EQ(s[2]["meanings"], Json::array());
    EXPECT_EQ(r.AllEvents(), Json::parse(R"([["level opened","R1"],["level finished","R1"]])"));
}

TEST(CoreFlow, HintsThroughTheDriver) {
    ScopedTempDir data("brenvik-core-e2e");
    RunResult r = RunCore(
        "start 0 0 0\n"
        "tick 0.35\n"  // the play screen swipes in
        "hint target\n"
        "cell 1 0\n"  // no cell there: an error, and still choosing
        "state\n"
        "cell 0 0\n"
        "hint single\n"  // 25 coins left: not enough
        "state\n"
        "start 9 0 0\n"
        "hint sideways\n",
        data);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.Errors(), (std::vector<std::string>{"cell: the board has no cell at 1 0",
                                                    "start: no level at 9 0 0",
                                                    "usage: hint single|multi|target"}));
    auto s = r.States();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["selectingHint"], true);
    EXPECT_EQ(s[0]["coins"], 100);
    EXPECT_EQ(s[1]["selectingHint"], false);
    EXPECT_EQ(s[1]["coins"], 25);
    EXPECT_EQ(Strings(s[1]["level"]["grid"]), (std::vector<std::string>{"c___", "..._", "..._"}));
    EXPECT_EQ(r.AllEvents(), Json::parse(R"([["level opened","R1"],["item used","target"],["item used","target"]])"));
}

TEST(CoreFlow, PauseEndAndRestartGetProgressBack) {
    ScopedTempDir data("brenvik-core-e2e");
    RunResult first = RunCore(
        "start 0 0 1\n"
        "select tea\n"
        "select tab\n"
        "pause\n"
        "resume\n"
        "select ate\n"
        "quit\n",
        data);
    ASSERT_EQ(first.exitStatus, 0);
    ASSERT_TRUE(std::filesystem::exists(data / "data" / "save.json"));

    RunResult second = RunCore("state\nstart 0 0 1\nstate\n", data);
    ASSERT_EQ(second.exitStatus, 0);
    auto s = second.States();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["coins"], 100);
    EXPECT_EQ(s[0]["level"], nullptr);  // the home screen opens no level
    EXPECT_EQ(s[0]["screen"], "main");
    EXPECT_EQ(s[0]["meanings"], Json::parse(R"([["tea","a hot drink"],["tab","a small flap"],["ate","past of eat"]])"));
    EXPECT_EQ(s[0]["events"][0][0], "app opened");
    EXPECT_EQ(Strings(s[1]["level"]["found"]), (std::vector<std::string>{"tea", "tab", "ate"}));
    EXPECT_EQ(Strings(s[1]["level"]["grid"]), (std::vector<std::string>{"tea", "___", "ate"}));
    EXPECT_EQ(s[1]["level"]["extraWords"], 1);
}

TEST(CoreFlow, CompletedLevelsAndPointsSurviveARestart) {
    ScopedTempDir data("brenvik-core-e2e");
    ASSERT_EQ(RunCore("play\nselect cats\nselect sat\n" + FinishShareStep() + "tick 0.6\nplay\nselect tea\nquit\n", data).exitStatus, 0);
    RunResult again = RunCore("state\nplay\nstate\n", data);
    auto s = again.States();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["points"], 4);
    EXPECT_EQ(s[0]["coins"], 111);  // with the coin cell of "cats"
    EXPECT_EQ(s[0]["next"], Json::array({0, 0, 1}));
    EXPECT_EQ(s[1]["level"]["id"], "h-teab");
    EXPECT_EQ(Strings(s[1]["level"]["found"]), std::vector<std::string>{"tea"});
    EXPECT_EQ(s[1]["level"]["number"], 2);
}

}  // namespace
}  // namespace brenvik::e2e
