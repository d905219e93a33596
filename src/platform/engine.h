#pragma once
// The frame loop: owns the clock, the loaded scene, the renderer and the screen mapping.
//
// A frame is: apply a pending scene load, advance the clock, the scene's behaviour
// (Scene::Update), layout, draw. Pointer and key input is delivered between frames to the
// loaded scene's event system. The window runs frames in real time (Run); tests and the
// headless driver call Step with the fixed frame time.
//
// Drawing draws only what changed: each frame's picture is kept as a DrawList and compared
// with the last drawn one; an equal picture draws nothing, a changed one redraws the damaged
// rectangles where the renderer keeps its pixels (software), the whole frame otherwise.
//
// The window's loop (Run) is paced and sleeps when idle. It is a loop of RunFrame, one frame
// as a callable step (a browser build drives the same step from its animation-frame
// callback), and WaitForNextFrame. A frame is never run faster than the display refreshes
// (vsync where offered, else a cap at the refresh rate, 60 Hz when unknown). After a frame
// the loop stays awake (a frame at every refresh) while something moves: the picture
// changed, input arrived, a step sequence waits for the next frame or a condition, a
// component asked for the next frame (Scene::RequestFrame), a keep-awake source is busy, or
// a scene load is pending. Otherwise it draws nothing and sleeps until the next OS event or
// the next due timer or timed wait (SDL_WaitEventTimeout); game time then catches up with
// the time slept.
//
// Work outside the scene wakes the loop in two ways:
//   - AddKeepAwake(predicate): while predicate() is true the loop runs every frame, so a
//     source polled from the frame (a request runner with transfers in flight) is polled at
//     the display rate; once it returns false the loop may sleep again.
//   - Engine::WakeUp(): callable from any thread; a sleeping loop runs a frame at once (it
//     pushes an SDL user event). Use it when work finishes elsewhere (a worker thread).
// To be woken at a later time, start a timer on a component (Invoke) or call WakeAfter.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/screen_mapping.h"

union SDL_Event;

namespace brenvik {

class SdlRenderer;
class EventSystem;
class DrawList;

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

    // One frame of the window's loop: takes the OS events waiting, runs a frame (Step with
    // the real time since the last one) when one is due, drawing only what changed. Returns
    // the seconds until the loop wants its next frame: 0 for the next display refresh,
    // infinity for "only when an event arrives". Cheap when no frame is due.
    double RunFrame();
    // Sleeps until the next frame may run: at least until the next display refresh after
    // the last frame, then (waitSeconds > 0) until an event arrives or waitSeconds pass.
    void WaitForNextFrame(double waitSeconds);
    // After the last frame, seconds until a frame is needed by the rules above (0: every
    // frame, infinity: none until an event).
    double SecondsUntilNextFrame() const;

    // Keep-awake sources (see the top of this file). Ids are never 0.
    int AddKeepAwake(std::function<bool()> busy);
    void RemoveKeepAwake(int id);
    // Runs a frame no later than seconds from now (main thread).
    void WakeAfter(double seconds);
    // Safe from any thread: a sleeping loop wakes and runs a frame.
    static void WakeUp();

    // Display refresh rate used to pace the loop (Hz).
    double refreshRate() const { return refreshRate_; }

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
    // Quit at the end of the running frame (from code inside the frame, such as the back key
    // on the home screen).
    void RequestQuit() { quitRequested_ = true; }
    // A host that cannot end the game (a web page) takes quit requests itself: with a handler
    // set, a request calls it at the end of the frame instead of quitting, and the game goes on.
    void SetQuitRequestHandler(std::function<void()> handler) { quitRequestHandler_ = std::move(handler); }

    // The window's real-time loop until the window closes or Quit. Returns the exit status.
    int Run();

    // Headless runs may skip drawing frames nobody looks at; Draw() then draws on demand
    // (before a screenshot). Layout still runs every frame, so hit tests stay exact.
    void SetDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }
    // Draws what changed in the loaded scene since the last drawn frame; nothing (false)
    // when the picture is the same.
    bool Draw();
    // Draws the whole frame whatever changed (screenshots).
    void DrawFull();
    // Frames drawn so far, and the screen areas the last one redrew.
    long long framesDrawn() const { return framesDrawn_; }
    const std::vector<PixelRect>& lastDamage() const { return lastDamage_; }
    // Writes "frames N first_frame_ms T" (T: Unix milliseconds of the first drawn frame) to
    // file after every drawn frame, for benchmarks that watch the process from outside.
    void SetStatsFile(const std::filesystem::path& file);

    // Writes the last drawn frame (or a part of it, in screen pixels) to a PNG file.
    // rgb24: 24-bit RGB without alpha.
    bool SaveScreenshot(const std::filesystem::path& file, const Rect* area = nullptr, bool rgb24 = false);

    // Raised after every frame has been drawn.
    Event<> onFrameDrawn;

private:
    void ApplyPendingLoad();
    void Resize(int width, int height);
    // Handles one OS event; true when it was input or changed the window.
    bool HandleEvent(const SDL_Event& ev);
    bool DrawFrame(bool full);
    void WriteStats();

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
    bool quitRequested_ = false;
    std::function<void()> quitRequestHandler_;
    bool drawEveryFrame_ = true;

    // Change tracking: the picture on the screen and the one being made.
    std::unique_ptr<DrawList> drawn_, next_;
    std::vector<PixelRect> lastDamage_;
    Color drawnClear_;
    bool forceFull_ = true;
    long long framesDrawn_ = 0;
    std::int64_t firstFrameMs_ = 0;
    int statsFd_ = -1;

    // Pacing and sleeping (real time in seconds of SDL's performance counter).
    double refreshRate_ = 60;
    double lastFrameStart_ = -1;
    double lastStep_ = -1;
    double wakeAtReal_ = 0;  // a WakeAfter deadline, 0 when none
    bool slept_ = false;
    double plannedWait_ = 0;  // what the last frame said it could sleep
    int quietFramesLeft_ = 0;  // frames still run after the last change or input
    std::map<int, std::function<bool()>> keepAwake_;
    int nextKeepAwake_ = 1;
    // How long a font size no text uses keeps its face and atlas (a zoom passes through sizes
    // it will soon pass through again).
    static constexpr std::uint64_t kIdleFaceMs = 10000;
    std::uint64_t lastFaceSweepMs_ = 0;
    std::optional<std::int64_t> finger_;  // the touch that is the pointer
};

}  // namespace brenvik
