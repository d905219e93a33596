#pragma once
// The real game scene on a headless engine, on the shell's fixture catalogue (pack "Harbour":
// "Ropes" with two levels and "Empty" with none; pack "Lighthouse": "Lamps" with one), with
// the script driver for taps and state. Each test gets a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_scene.h"
#include "app/headless_game.h"
#include "app/script_driver.h"
#include "core/game_controller.h"
#include "platform/app_paths.h"
#include "platform/asset_paths.h"
#include "platform/engine.h"
#include "shell/popup_manager.h"
#include "shell/screen_manager.h"
#include "shell/ui_controller.h"

namespace brenvik::test {

struct ShellScene : ::testing::Test {
    std::unique_ptr<HeadlessGame> game;
    Engine* engine = nullptr;
    std::unique_ptr<ScriptDriver> driver;
    std::ostringstream out;

    void SetUp() override {
        GameController::ResetClassWideValues();
        UIController::ResetClassWideValues();
        const std::filesystem::path fixtures(BRENVIK_FIXTURES);
        game = std::make_unique<HeadlessGame>(HeadlessGame::Options{
            .name = std::string("shell-") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            .roots = {fixtures / "shell_small", fixtures / "core_small"},
            .width = 540,
            .height = 960,
            .seed = 5});
        ASSERT_TRUE(game->ok()) << game->error();
        engine = &game->engine();
        driver = std::make_unique<ScriptDriver>(*engine);
        RegisterGameSceneCommands(*driver);
        Seconds(0.1);
    }
    void TearDown() override {
        driver.reset();
        game.reset();
    }
    void Seconds(double s) { ASSERT_FALSE(driver->Tick(s).has_value()); }
    bool Run(const std::string& line) { return driver->Execute(line, out); }
    Json State() { return driver->State(); }
    // The first level of the first category, reached by taps through the pack and level lists,
    // so that going back has somewhere to go.
    void PlayFromTheLevelList() {
        for (const char* tap : {"tap PacksButton", "tap Category_0_0", "tap Level_0"}) {
            ASSERT_TRUE(Run(tap)) << tap << ": " << out.str();
            Seconds(0.4);
        }
        ASSERT_EQ(screens().CurrentScreenId(), "game");
    }
    // Whether a list of names (state's "buttons", "popups") holds name.
    static bool Has(const Json& list, const std::string& name) {
        for (const Json& v : list)
            if (v == name) return true;
        return false;
    }

    // Where the player stands, as the save file would say, and the shell's lists brought up
    // to it with the first category of the first pack selected.
    struct ProgressPosition {
        int pack, category, level;
        bool last, debug;  // LastLevelCompleted, debugDisableLocking
    };
    static std::string Describe(const ProgressPosition& p) {
        return std::to_string(p.pack) + " " + std::to_string(p.category) + " " + std::to_string(p.level) +
               (p.debug ? " debug" : "");
    }
    void ShowProgressAt(const ProgressPosition& p) {
        GameController& game = gc();
        game.SetPosition({p.pack, p.category, p.level, p.last});
        GameConfig config = game.Config();
        config.debugDisableLocking = p.debug;
        game.Configure(config);
        ui().selectedPackInfo = &game.packInfos[0];
        ui().selectedCategoryInfo = &game.packInfos[0].categoryInfos[0];
        ui().UpdateUI();
    }

    ScreenManager& screens() { return *ScreenManager::Instance(); }
    PopupManager& popups() { return *PopupManager::Instance(); }
    UIController& ui() { return *UIController::Instance(); }
    GameController& gc() { return *GameController::Instance(); }
};

}  // namespace brenvik::test
