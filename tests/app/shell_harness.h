#pragma once
// The real game scene on a headless engine, on the shell's fixture catalogue (pack "Harbour":
// "Ropes" with two levels and "Empty" with none; pack "Lighthouse": "Lamps" with one), with
// the script driver for taps and state. Each test gets a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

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

    ScreenManager& screens() { return *ScreenManager::Instance(); }
    PopupManager& popups() { return *PopupManager::Instance(); }
    UIController& ui() { return *UIController::Instance(); }
    GameController& gc() { return *GameController::Instance(); }
};

}  // namespace brenvik::test
