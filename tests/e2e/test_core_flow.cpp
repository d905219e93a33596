// Whole runs of the game core through the headless script driver, on the small fixture
// catalogue, with the game scene built in this process (the same scene builder, driver and
// commands the binary uses, plus the core's part of the scene).
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/core_commands.h"
#include "app/game_scene.h"
#include "app/script_driver.h"
#include "core/game_controller.h"
#include "e2e/driver_helpers.h"
#include "platform/app_paths.h"
#include "platform/engine.h"
#include "platform/file_util.h"

namespace brenvik::e2e {
namespace {

struct CoreRun {
    int status = -1;
    std::vector<std::string> lines;
    std::vector<Json> States() const {
        RunResult r;
        r.lines = lines;
        return r.States();
    }
    std::vector<std::string> Errors() const {
        RunResult r;
        r.lines = lines;
        return r.Errors();
    }
};

CoreRun RunCore(const std::string& script, const std::filesystem::path& dataDir,
                const std::string& fixture = "core_small") {
    static bool sdl = [] {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }();
    EXPECT_TRUE(sdl) << SDL_GetError();
    GameController::ResetClassWideValues();
    AppPaths::SetDataDir(dataDir);
    CoreRun run;
    EngineOptions eo;
    eo.headless = true;
    eo.width = 1080;
    eo.height = 1920;
    Engine engine(eo);
    std::string error;
    EXPECT_TRUE(engine.Init(&error)) << error;
    AssetRoots roots{std::filesystem::path(BRENVIK_FIXTURES) / fixture};
    engine.RegisterScene("Main_Grid", [roots](Scene& scene) {
        BuildGameScene(scene);
        AddGameCore(scene, roots, 5);
    });
    engine.LoadScene("Main_Grid");
    ScriptDriver driver(engine);
    RegisterGameSceneCommands(driver);
    RegisterCoreCommands(driver);
    std::istringstream in(script);
    std::ostringstream out;
    run.status = driver.Run(in, out);
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) run.lines.push_back(line);
    return run;
}

std::vector<std::string> Strings(const Json& arr) {
    std::vector<std::string> out;
    for (const Json& v : arr) out.push_back(v.get<std::string>());
    return out;
}

TEST(CoreFlow, PlaysALevelToCompletionAndMovesOn) {
    auto data = MakeTempDir("brenvik-core-e2e");
    CoreRun r = RunCore(
        "play\n"
        "state\n"
        "select cats\n"
        "select act\n"
        "select zzz\n"
        "state\n"
        "select sat\n"
        "tick 0.6\n"
        "state\n",
        data);
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines[0]);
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
    EXPECT_EQ(s[2]["coins"], 100 + 10 + 1);
    EXPECT_EQ(s[2]["points"], 4);
    EXPECT_EQ(s[2]["next"], Json::array({0, 0, 1}));
    EXPECT_EQ(s[2]["meanings"], Json::array());
    EXPECT_EQ(s[2]["events"], Json::parse(R"([["level opened","R1"],["level finished","R1"]])"));
}

TEST(CoreFlow, HintsThroughTheDriver) {
    auto data = MakeTempDir("brenvik-core-e2e");
    CoreRun r = RunCore(
        "start 0 0 0\n"
        "hint target\n"
        "cell 1 0\n"  // no cell there: still choosing
        "state\n"
        "cell 0 0\n"
        "hint single\n"  // 25 coins left: not enough
        "state\n"
        "start 9 0 0\n"
        "hint sideways\n",
        data);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.Errors(), (std::vector<std::string>{"start: no level at 9 0 0",
                                                    "usage: hint single|multi|target"}));
    auto s = r.States();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["selectingHint"], true);
    EXPECT_EQ(s[0]["coins"], 100);
    EXPECT_EQ(s[1]["selectingHint"], false);
    EXPECT_EQ(s[1]["coins"], 25);
    EXPECT_EQ(Strings(s[1]["level"]["grid"]), (std::vector<std::string>{"c___", "..._", "..._"}));
    EXPECT_EQ(s[1]["events"], Json::parse(R"([["level opened","R1"],["item used","target"],["item used","target"]])"));
}

TEST(CoreFlow, PauseEndAndRestartGetProgressBack) {
    auto data = MakeTempDir("brenvik-core-e2e");
    CoreRun first = RunCore(
        "start 0 0 1\n"
        "select tea\n"
        "select tab\n"
        "pause\n"
        "resume\n"
        "select ate\n"
        "quit\n",
        data);
    ASSERT_EQ(first.status, 0);
    ASSERT_TRUE(std::filesystem::exists(data / "data" / "save.json"));

    CoreRun second = RunCore("state\nstart 0 0 1\nstate\n", data);
    ASSERT_EQ(second.status, 0);
    auto s = second.States();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["coins"], 100);
    EXPECT_EQ(s[0]["level"], nullptr);
    EXPECT_EQ(s[0]["meanings"], Json::parse(R"([["tea","a hot drink"],["tab","a small flap"],["ate","past of eat"]])"));
    EXPECT_EQ(s[0]["events"][0][0], "app opened");
    EXPECT_EQ(Strings(s[1]["level"]["found"]), (std::vector<std::string>{"tea", "tab", "ate"}));
    EXPECT_EQ(Strings(s[1]["level"]["grid"]), (std::vector<std::string>{"tea", "___", "ate"}));
    EXPECT_EQ(s[1]["level"]["extraWords"], 1);
}

TEST(CoreFlow, CompletedLevelsAndPointsSurviveARestart) {
    auto data = MakeTempDir("brenvik-core-e2e");
    ASSERT_EQ(RunCore("play\nselect cats\nselect sat\ntick 0.6\nplay\nselect tea\nquit\n", data).status, 0);
    CoreRun again = RunCore("state\nplay\nstate\n", data);
    auto s = again.States();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["points"], 4);
    EXPECT_EQ(s[0]["coins"], 110);
    EXPECT_EQ(s[0]["next"], Json::array({0, 0, 1}));
    EXPECT_EQ(s[1]["level"]["id"], "h-teab");
    EXPECT_EQ(Strings(s[1]["level"]["found"]), std::vector<std::string>{"tea"});
    EXPECT_EQ(s[1]["level"]["number"], 2);
}

}  // namespace
}  // namespace brenvik::e2e
