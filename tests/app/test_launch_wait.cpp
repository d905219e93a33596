// The launch scene's wait: a second by default (the desktop's launch screen), and none where
// the host has already shown its own loading screen (the web page).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/launch_scene.h"
#include "platform/engine.h"

namespace brenvik {
namespace {

// Steps of 1/60 s from loading the launch scene until the game scene is in.
int StepsToTheGameScene() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    EngineOptions o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    Engine engine(o);
    std::string error;
    EXPECT_TRUE(engine.Init(&error)) << error;
    engine.RegisterScene(kLaunchSceneName, BuildLaunchScene);
    engine.RegisterScene(kGameSceneName, [](Scene& scene) { scene.CreateObject("Canvas"); });
    engine.LoadScene(kLaunchSceneName);
    int steps = 0;
    for (; steps < 600 && engine.sceneName() != kGameSceneName; ++steps) engine.StepFixed();
    return steps;
}

TEST(LaunchWait, ASecondUnlessTheHostCutsIt) {
    const int standard = StepsToTheGameScene();
    EXPECT_GE(standard, 60);
    EXPECT_LE(standard, 63);
    SetLaunchWait(0);
    const int cut = StepsToTheGameScene();
    SetLaunchWait(kLaunchWaitSeconds);
    EXPECT_LE(cut, 3);
}

}  // namespace
}  // namespace brenvik
