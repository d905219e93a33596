#pragma once
// The real game scene on a headless engine, on the shell's fixture catalogue (pack "Harbour":
// "Ropes" with two levels and "Empty" with none; pack "Lighthouse": "Lamps" with one), with
// the script driver for taps and state. Each test gets a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/game_scene.h"
#include "app/launch_scene.h"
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
    std::filesystem::path data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScriptDriver> driver;
    std::ostringstream out;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        data = std::filesystem::temp_directory_path() /
               ("brenvik-shell-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        AppPaths::SetDataDir(data);
        const std::filesystem::path fixtures(BRENVIK_FIXTURES);
        AssetPaths::SetRoots({fixtures / "shell_small", fixtures / "core_small"});
        GameController::ResetClassWideValues();
        UIController::ResetClassWideValues();
        SetGameSceneSeed(5);
        EngineOptions options;
        options.headless = true;
        options.width = 540;
        options.height = 960;
        engine = std::make_unique<Engine>(options);
        std::string error;
        ASSERT_TRUE(engine->Init(&error)) << error;
        engine->RegisterScene(kGameSceneName, BuildGameScene);
        ASSERT_TRUE(engine->LoadScene(kGameSceneName));
        driver = std::make_unique<ScriptDriver>(*engine);
        RegisterGameSceneCommands(*driver);
        Seconds(0.1);
    }
    void TearDown() override {
        driver.reset();
        engine.reset();
        std::filesystem::remove_all(data);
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
