// The application shell through the real binary, by taps and the back key alone: launch, the
// home screen, the pack list, a category, its level list, a level, the play field, the share
// step, the level-complete popup, the next level, and back along the way taken to the home screen,
// where the back key quits. A second run in the same data folder shows the progress.
//
// The fixture tests/fixtures/shell_small holds the catalogue (pack "Harbour": "Ropes" with
// h-cats and h-teab, and "Empty" with no levels; pack "Lighthouse": "Lamps" with l-one); the
// level files and the dictionary come from tests/fixtures/core_small.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "e2e/driver_helpers.h"

namespace brenvik::e2e {
namespace {

namespace fs = std::filesystem;

RunResult RunShell(const std::string& script, const fs::path& dataDir, const std::string& size = "1080x1920") {
    const fs::path fixtures(BRENVIK_FIXTURES);
    return RunScript("tick 1.05\n" + script,
                     {"--data-dir", dataDir.string(), "--assets", (fixtures / "shell_small").string(), "--assets",
                      (fixtures / "core_small").string(), "--seed", "5", "--size", size, "--frame-budget", "3000"});
}

Json Level(int number, bool locked, bool completed, const std::string& preview) {
    return {{"number", number}, {"locked", locked}, {"completed", completed}, {"preview", preview}};
}

TEST(ShellFlow, ByTapsAndTheBackKeyFromTheLaunchToALevelAndHomeAgain) {
    ScopedTempDir data("brenvik-shell-e2e");
    RunResult r = RunShell(
        "state\n"  // 0: home
        "tap PacksButton\ntick 0.4\nstate\n"           // 1: the pack list
        "tap Category_0_0\ntick 0.4\nstate\n"          // 2: the level list of Ropes
        "tap Level_0\ntick 0.4\nstate\n"               // 3: playing h-cats
        "spell cats\nspell sat\n" + FinishShareStep() +  // the share step opens and closes
        "tick 0.9\nstate\n"                           // 4: the level-complete popup
        "tap NextLevelButton\ntick 0.4\nstate\n"       // 5: h-teab, still on "game"
        "key back\ntick 0.4\nstate\n"                  // 6: the level list again
        "key back\ntick 0.4\nstate\n"                  // 7: the pack list
        "key back\ntick 0.4\nstate\n"                  // 8: home
        "key back\ntick 0.1\n",                        // quits
        data);
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    ASSERT_EQ(s.size(), 9u);

    EXPECT_EQ(s[0]["screen"], "main");
    EXPECT_EQ(s[0]["buttons"], Json::parse(R"(["PlayButton","PacksButton","SpecialPacksButton","SettingsButton","DailyPuzzleButton","SyncLoginBtn"])"));
    EXPECT_EQ(s[0]["playCaption"], "PLAY LEVEL 1");
    EXPECT_EQ(s[0]["topBar"], Json::parse(R"({"back":false,"pack":null,"category":null,"level":null})"));
    EXPECT_EQ(s[0]["level"], nullptr);

    EXPECT_EQ(s[1]["screen"], "pack");
    EXPECT_EQ(s[1]["topBar"]["back"], true);
    EXPECT_EQ(s[1]["packs"], Json::parse(R"([
        {"name":"Harbour","locked":false,"completed":false,"categories":[
            {"name":"Ropes","locked":false,"completed":false},
            {"name":"Empty","locked":true,"completed":false}]},
        {"name":"Lighthouse","locked":true,"completed":false,"categories":[
            {"name":"Lamps","locked":true,"completed":false}]}])"));
    EXPECT_TRUE(Has(s[1]["buttons"], "Category_0_0"));
    EXPECT_FALSE(Has(s[1]["buttons"], "Category_0_1"));  // locked
    EXPECT_FALSE(Has(s[1]["buttons"], "PlayButton"));    // the home screen is hidden

    EXPECT_EQ(s[2]["screen"], "level");
    EXPECT_EQ(s[2]["topBar"], Json::parse(R"({"back":true,"pack":"Harbour","category":"Ropes","level":null})"));
    EXPECT_EQ(s[2]["levels"], Json::array({Level(1, false, false, "cats"), Level(2, true, false, "")}));

    EXPECT_EQ(s[3]["screen"], "game");
    EXPECT_EQ(s[3]["level"]["id"], "h-cats");
    EXPECT_EQ(s[3]["topBar"], Json::parse(R"({"back":true,"pack":null,"category":null,"level":"LEVEL 1"})"));

    EXPECT_EQ(s[4]["popups"], Json::array({"level_complete"}));
    EXPECT_EQ(s[4]["buttons"], Json::parse(R"(["NextLevelButton","CloseButton"])"));

    EXPECT_EQ(s[5]["screen"], "game");
    EXPECT_EQ(s[5]["popups"], Json::array());
    EXPECT_EQ(s[5]["level"]["id"], "h-teab");
    EXPECT_EQ(s[5]["topBar"]["level"], "LEVEL 2");

    EXPECT_EQ(s[6]["screen"], "level");
    EXPECT_EQ(s[6]["levels"], Json::array({Level(1, false, true, "cats"), Level(2, false, false, "teab")}));
    EXPECT_EQ(s[7]["screen"], "pack");
    EXPECT_EQ(s[8]["screen"], "main");
    EXPECT_EQ(s[8]["playCaption"], "PLAY LEVEL 2");
    EXPECT_EQ(s[8]["topBar"]["back"], false);
    ASSERT_TRUE(fs::exists(data / "data" / "save.json"));

    // A second run in the same folder: the progress in the caption and the lists.
    RunResult again = RunShell("state\ntap PacksButton\ntick 0.4\ntap Category_0_0\ntick 0.4\nstate\n", data);
    ASSERT_EQ(again.exitStatus, 0) << ::testing::PrintToString(again.Errors());
    auto t = again.States();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]["playCaption"], "PLAY LEVEL 2");
    EXPECT_EQ(t[0]["points"], s[8]["points"]);
    EXPECT_EQ(t[1]["levels"], s[6]["levels"]);
}

TEST(ShellFlow, TheBackKeyDismissesTheShareStepAndTheCardsBackLeavesTheSolvedBoard) {
    ScopedTempDir data("brenvik-shell-e2e");
    RunResult r = RunShell(
        "tap PacksButton\ntick 0.4\ntap Category_0_0\ntick 0.4\ntap Level_0\ntick 0.4\n"
        "spell cats\nspell sat\ntick 0.3\n"
        "key back\ntick 0.1\nstate\n"         // 0: the share step dismissed, still on the board
        "tick 0.9\nstate\n"                    // 1: the level-complete card
        "tap CloseButton\ntick 0.4\nstate\n"  // 2: its back button: the level list
        "tap Level_0\ntick 0.4\nhint single\nstate\n",  // 3: the replay starts afresh
        data);
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0]["screen"], "game");
    EXPECT_EQ(s[0]["share"]["open"], false);
    EXPECT_EQ(s[0]["level"]["completed"], true);
    EXPECT_EQ(s[1]["popups"], Json::array({"level_complete"}));
    EXPECT_EQ(s[2]["screen"], "level");
    EXPECT_EQ(s[2]["popups"], Json::array());
    EXPECT_EQ(s[3]["screen"], "game");
    EXPECT_EQ(s[3]["level"]["found"], Json::array());
    EXPECT_EQ(s[3]["coins"].get<int>(), s[2]["coins"].get<int>() - s[3]["prices"][0].get<int>());
}

TEST(ShellFlow, TheBackKeyClosesAPopupFirstAndBadIdsChangeNothing) {
    ScopedTempDir data("brenvik-shell-e2e");
    RunResult r = RunShell(
        "tap SettingsButton\ntick 0.4\nstate\n"  // 0: settings over home
        "key back\ntick 0.4\nstate\n"            // 1: closed; still home
        "start 0 1 0\n"                           // no level there: an error
        "tap PacksButton\ntick 0.4\n"
        "popup no_such_popup 1\n"                 // unknown: an error, nothing opens
        "state\n"                                 // 2
        "play\ntick 0.4\nstate\n"                 // 3
        "key back\ntick 0.4\nstate\n",            // 4: back to the pack list
        data);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.Errors(), (std::vector<std::string>{"start: no level at 0 1 0", "popup: no popup with id no_such_popup"}));
    auto s = r.States();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0]["popups"], Json::array({"settings"}));
    EXPECT_EQ(s[0]["screen"], "main");
    EXPECT_TRUE(Has(s[0]["buttons"], "CloseButton"));
    EXPECT_FALSE(Has(s[0]["buttons"], "PlayButton"));  // covered by the popup
    EXPECT_EQ(s[1]["popups"], Json::array());
    EXPECT_EQ(s[1]["screen"], "main");
    EXPECT_EQ(s[2]["screen"], "pack");
    EXPECT_EQ(s[2]["popups"], Json::array());
    EXPECT_EQ(s[3]["screen"], "game");
    EXPECT_EQ(s[4]["screen"], "pack");
}

TEST(ShellFlow, ACategoryWithoutLevelsOpensAnEmptyList) {
    ScopedTempDir data("brenvik-shell-e2e");
    // Every level of Ropes done makes Empty the next category: it opens, with nothing in it.
    fs::create_directories(data / "data");
    RunResult first = RunShell("play\nselect cats\nselect sat\n" + FinishShareStep() + "tick 0.9\n"
                               "tap NextLevelButton\ntick 0.4\n"
                               "select tea\nselect bat\nselect ate\nselect eat\n" + FinishShareStep() + "tick 0.9\nstate\n",
                               data);
    ASSERT_EQ(first.exitStatus, 0) << ::testing::PrintToString(first.Errors());
    RunResult r = RunShell("tap PacksButton\ntick 0.4\ntap Category_0_1\ntick 0.4\nstate\n", data);
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]["screen"], "level");
    EXPECT_EQ(s[0]["levels"], Json::array());
    EXPECT_EQ(s[0]["topBar"]["category"], "Empty");
    EXPECT_EQ(s[0]["packs"][0]["categories"][0]["completed"], true);
}

TEST(ShellFlow, CoinPopupsOpenOnceByIdAndCloseByOkOrTheBackKey) {
    ScopedTempDir data("brenvik-shell-e2e");
    RunResult r = RunShell(
        "popup DailyRewardPopup 20 100 120\npopup DailyRewardPopup 20 100 120\ntick 0.4\nstate\n"
        "tap OkButton\ntick 0.05\nstate\n"
        "popup reward_ad_granted 5 100 105\ntick 0.4\nkey back\ntick 0.05\nstate\n",
        data);
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]["popups"], Json::array({"DailyRewardPopup"}));  // asked twice, shown once
    EXPECT_EQ(s[1]["popups"], Json::array());
    EXPECT_EQ(s[2]["popups"], Json::array());
}


// ---- screenshots of every screen and popup, at two phone sizes -------------------------------

struct Rgb {
    int r, g, b;
};

// The colour at a point of the 1080x1920 reference canvas (from the top-left) of a screenshot.
std::optional<Rgb> ColourAt(const fs::path& file, double x, double y, int width, int height) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    std::optional<Rgb> out;
    if (rgba->w == width && rgba->h == height) {
        const int px = static_cast<int>(x * width / 1080), py = static_cast<int>(y * height / 1920);
        SDL_LockSurface(rgba);
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + py * rgba->pitch + 4 * px;
        out = Rgb{p[0], p[1], p[2]};
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return out;
}

bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24; }

class Screenshots : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Screenshots, EveryScreenAndPopupIsDrawn) {
    const auto [width, height] = GetParam();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Kept beside the test program for a look: build/tests/screenshots/WxH/.
    const fs::path dir = fs::current_path() / "screenshots" / size;
    fs::create_directories(dir);
    auto shot = [&](const std::string& name) { return "screenshot " + (dir / (name + ".png")).string() + "\n"; };
    ScopedTempDir data("brenvik-shell-shots");
    std::string script = shot("main") + "tap PacksButton\ntick 0.4\n" + shot("pack") +
                         "tap Category_0_0\ntick 0.4\n" + shot("level") + "tap Level_0\ntick 0.6\n" + shot("game") +
                         "spell cats\nspell sat\n" + FinishShareStep() + "tick 2.5\n" + shot("level_complete") +
                         // the back key closes the card and goes back to the level list, then the pack list, home
                         "key back\ntick 0.4\nkey back\ntick 0.4\nkey back\ntick 0.4\n" +
                         "tap SpecialPacksButton\ntick 0.4\n" + shot("specialpacks") + "key back\ntick 0.4\n";
    const std::vector<std::pair<std::string, std::string>> popups = {
        {"settings", ""}, {"not_enough_coins", ""}, {"DailyRewardPopup", " 20 100 120"},
        {"oneTimeRewPopup", " 50 120 170"}, {"reward_ad_granted", " 10 170 180"}, {"dailyAndSpecialComplet", ""}};
    for (const auto& [id, args] : popups) script += "popup " + id + args + "\ntick 0.4\n" + shot(id) + "key back\ntick 0.4\n";
    script += "state\n";
    RunResult r = RunShell(script, data, size);
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    ASSERT_EQ(r.States().size(), 1u);
    EXPECT_EQ(r.States()[0]["screen"], "main");
    EXPECT_EQ(r.States()[0]["popups"], Json::array());

    const Rgb green{43, 138, 84}, card{250, 247, 240};
    auto main = ColourAt(dir / "main.png", 200, 1020, width, height);  // the play button
    ASSERT_TRUE(main) << "main.png missing or of the wrong size";
    EXPECT_TRUE(Near(*main, green)) << main->r << " " << main->g << " " << main->b;
    for (const std::string name : {"pack", "level", "game", "specialpacks"})
        EXPECT_TRUE(ColourAt(dir / (name + ".png"), 540, 960, width, height)) << name;
    for (const std::string name : {"level_complete", "settings", "not_enough_coins", "DailyRewardPopup",
                                    "oneTimeRewPopup", "reward_ad_granted", "dailyAndSpecialComplet"}) {
        auto c = ColourAt(dir / (name + ".png"), 160, 960, width, height);  // inside the card
        ASSERT_TRUE(c) << name;
        EXPECT_TRUE(Near(*c, card)) << name << ": " << c->r << " " << c->g << " " << c->b;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, Screenshots,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace brenvik::e2e
