#pragma once
// The frame loop: owns the clock, the loaded scene, the renderer and the screen mapping.
//
// A frame is: apply a pending scene load, advance the clock, the scene's behaviour
// (Scene::Update), layout, draw. Pointer and key input is delivered between frames to the
// loaded scene's event system. The window runs frames in real time (Run); tests and the
// headless driver call Step with the fixed frame time.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/scene.h"
#include "platform/screen_mapping.h"

namespace brenvik {

class SdlRenderer;
class EventSystem;

struct EngineOptions {
    bool headless = false;
    bool software = false;  // window without GPU acceleration
    int width = 540;
    int height = 960;
    std::string title = "Brenvik";
};

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine whose frame is running (or the last one made).
    static Engine* Current();

    // Opens the window or the headless surface. False with a message when that is impossible
    // (no display).
    bool Init(std::string* error);
    const EngineOptions& options() const { return options_; }

    void RegisterScene(const std::string& name, SceneBuilder builder);
    // Replaces the loaded scene at the start of the next frame (at once when none is loaded).
    // Safe to call from inside a frame. False for an unknown name.
    bool LoadScene(const std::string& name);
    Scene* scene() const { return scene_.get(); }
    const std::string& sceneName() const { return sceneName_; }

    Clock& clock() { return clock_; }
    const ScreenMapping& mapping() const { return mapping_; }
    SdlRenderer* renderer() const { return renderer_.get(); }
    EventSystem* eventSystem() const;

    // One frame lasting dt seconds.
    void Step(double dt);
    void StepFixed() { Step(clock_.fixedStep()); }

    // Input between frames, in screen pixels (origin top-left, y down).
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    void BackKey();
    // A key of keyboard play (see EventSystem::KeyPressed); false when nothing took it.
    bool KeyPress(const std::string& key);

    // App paused (window lost focus / minimised) and resumed; ended.
    void Pause(bool paused);
    bool paused() const { return paused_; }
    // Sends the quit hook, unloads the scene (its destroy hooks run) and ends Run.
    void Quit();
    bool quitting() const { return quit_; }

    // The window's real-time loop until the window closes or Quit. Returns the exit status.
    int Run();

    // Headless runs may skip drawing frames nobody looks at; Draw() then draws on demand
    // (before a screenshot). Layout still runs every frame, so hit tests stay exact.
    void SetDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }
    // Draws the loaded scene as it stands now.
    void Draw();

    // Writes the last drawn frame (or a part of it, in screen pixels) to a PNG file.
    bool SaveScreenshot(const std::filesystem::path& file, const Rect* area = nullptr);

    // Raised after every frame has been drawn.
    Event<> onFrameDrawn;

private:
    void ApplyPendingLoad();
    void Resize(int width, int height);

    EngineOptions options_;
    Clock clock_;
    ScreenMapping mapping_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<Scene> scene_;
    std::string sceneName_;
    std::string pendingScene_;
    std::map<std::string, SceneBuilder> builders_;
    bool paused_ = false;
    bool quit_ = false;
    bool drawEveryFrame_ = true;
};

}  // namespace brenvik
