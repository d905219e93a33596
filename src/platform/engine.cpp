#include "platform/engine.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/draw_list.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/layout_pass.h"
#include "platform/log.h"
#include "platform/web_requests.h"
#include "platform/sdl_renderer.h"

namespace brenvik {
namespace {
// Mouse coordinates are in window points; the renderer's output may have more pixels.
Vector2 PixelPointFor(SDL_Window* window, SDL_Renderer* renderer, int x, int y) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    float sx = ww > 0 ? static_cast<float>(ow) / ww : 1, sy = wh > 0 ? static_cast<float>(oh) / wh : 1;
    return {x * sx, y * sy};
}

// The keyboard-play name of a key press ("a".."z", "backspace", "enter", "escape", "space"),
// or empty. Held keys repeat only Backspace; shortcuts with Ctrl, Alt or the system key are
// left to the desktop.
std::string KeyNameFor(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    if (sym == SDLK_BACKSPACE) return "backspace";
    if (key.repeat) return {};
    if (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return {};
    if (sym >= SDLK_a && sym <= SDLK_z) return std::string(1, static_cast<char>('a' + (sym - SDLK_a)));
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "enter";
        case SDLK_ESCAPE: return "escape";
        case SDLK_SPACE: return "space";
        default: return {};
    }
}

Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

constexpr double kForever = std::numeric_limits<double>::infinity();
// Frames still run after the last change or input: an effect may show a frame after its
// cause (a value polled by an Update that ran before the change in the same frame).
constexpr int kQuietFrames = 2;

double NowSeconds() {
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

std::int64_t UnixMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The SDL event type that wakes a sleeping loop (registered once, from any thread).
Uint32 WakeEventType() {
    static std::atomic<Uint32> type{0};
    Uint32 t = type.load();
    if (t == 0) {
        Uint32 made = SDL_RegisterEvents(1);
        if (made == static_cast<Uint32>(-1)) return 0;
        Uint32 expected = 0;
        type.compare_exchange_strong(expected, made);
        t = type.load();
    }
    return t;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), drawn_(std::make_unique<DrawList>()),
      next_(std::make_unique<DrawList>()) {
    mapping_ = {options_.width, options_.height};
    // Headless runs keep the clock's fixed date so that scripts repeat exactly.
    if (!options_.headless)
        clock_.SetWallClockBaseMs(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
    CurrentEngine() = this;
}

Engine::~Engine() {
    if (scene_) {
        Scene::SetCurrent(scene_.get());
        scene_.reset();
    }
    renderer_.reset();
    if (statsFd_ >= 0) ::close(statsFd_);
    if (CurrentEngine() == this) CurrentEngine() = nullptr;
}

Engine* Engine::Current() { return CurrentEngine(); }

bool Engine::Init(std::string* error) {
    if (options_.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        renderer_ = SdlRenderer::CreateHeadless(options_.width, options_.height, error);
    } else {
        renderer_ = SdlRenderer::CreateWindowed(options_.title, options_.width, options_.height,
                                                options_.software, true, error);
    }
    if (!renderer_) return false;
    Resize(renderer_->outputWidth(), renderer_->outputHeight());
    if (!options_.headless) {
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(renderer_->window());
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            refreshRate_ = mode.refresh_rate;
        Log::Info("window renderer: " + renderer_->driverName() +
                  (renderer_->vsync() && !renderer_->software() ? " with vsync" : "") +
                  ", at most " + std::to_string(static_cast<int>(refreshRate_)) +
                  " frames per second");
    }
    return true;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool Engine::LoadScene(const std::string& name) {
    if (!builders_.count(name)) {
        Log::Error("no scene named " + name);
        return false;
    }
    pendingScene_ = name;
    if (!scene_) ApplyPendingLoad();
    return true;
}

void Engine::ApplyPendingLoad() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    if (scene_) {
        Scene::SetCurrent(scene_.get());
        scene_.reset();  // destroy hooks of the old scene run here
    }
    scene_ = std::make_unique<Scene>(name, &clock_);
    sceneName_ = name;
    scene_->SetCanvasSize(mapping_.canvasSize());
    scene_->CreateObject("EventSystem").AddComponent<EventSystem>().SetScreenMapping(mapping_);
    builders_[name](*scene_);
    Log::Debug("loaded scene " + name);
}

EventSystem* Engine::eventSystem() const {
    if (!scene_) return nullptr;
    Scene::SetCurrent(scene_.get());
    return EventSystem::Instance();
}

void Engine::Resize(int width, int height) {
    mapping_ = {width, height};
    forceFull_ = true;
    if (scene_) {
        scene_->SetCanvasSize(mapping_.canvasSize());
        if (EventSystem* es = eventSystem()) es->SetScreenMapping(mapping_);
    }
}

void Engine::Step(double dt) {
    CurrentEngine() = this;
    ApplyPendingLoad();
    clock_.Advance(dt);
    if (!scene_) return;
    Scene::SetCurrent(scene_.get());
    WebRequests::PollShared();  // finished requests call back before the frame's behaviour
    scene_->Update();
    if (quitRequested_ && quitRequestHandler_) {
        quitRequested_ = false;
        quitRequestHandler_();
    } else if (quitRequested_) {
        Quit();
        return;
    }
    if (!pendingScene_.empty()) return;  // the next frame shows the new scene
    RunLayout(*scene_);
    if (drawEveryFrame_) Draw();
    // Font sizes no text has drawn with for a while give their atlases back, once a second of
    // game time (headless runs keep their fixed steps, so they free the same faces each run).
    const auto now = static_cast<std::uint64_t>(clock_.time() * 1000.0);
    if (now - lastFaceSweepMs_ >= 1000 || now < lastFaceSweepMs_) {
        lastFaceSweepMs_ = now;
        Font::ReleaseIdleFaces(now, kIdleFaceMs);
    }
}

bool Engine::Draw() { return DrawFrame(false); }
void Engine::DrawFull() { DrawFrame(true); }

bool Engine::DrawFrame(bool full) {
    if (!renderer_ || !scene_) return false;
    Scene::SetCurrent(scene_.get());
    next_->Build(*scene_, mapping_);
    const PixelRect screen{0, 0, mapping_.screenWidth, mapping_.screenHeight};
    const bool clearChanged = !(drawnClear_ == renderer_->clearColor());
    std::vector<PixelRect> damage = Damage(*drawn_, *next_);
    // The screen already shows this picture.
    if (!full && !forceFull_ && !clearChanged && damage.empty()) return false;
    if (full || forceFull_ || clearChanged || !renderer_->keepsFrame() ||
        (damage.size() == 1 && damage[0] == screen)) {
        renderer_->BeginFrame();
        next_->Draw(*renderer_);
        renderer_->Present();
        lastDamage_ = {screen};
    } else {
        renderer_->BeginPartialFrame();
        next_->DrawAreas(*renderer_, damage);
        renderer_->PresentAreas(damage);
        lastDamage_ = std::move(damage);
    }
    std::swap(drawn_, next_);
    drawnClear_ = renderer_->clearColor();
    forceFull_ = false;
    ++framesDrawn_;
    if (firstFrameMs_ == 0) firstFrameMs_ = UnixMs();
    WriteStats();
    onFrameDrawn.Invoke();
    return true;
}

void Engine::SetStatsFile(const std::filesystem::path& file) {
    if (statsFd_ >= 0) ::close(statsFd_);
    statsFd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (statsFd_ < 0) Log::Warning("cannot write frame statistics to " + file.string());
}

void Engine::WriteStats() {
    if (statsFd_ < 0) return;
    // Fixed width, written in place: a reader never sees half a record of another length.
    char line[80];
    int n = std::snprintf(line, sizeof line, "frames %012lld first_frame_ms %015lld\n",
                          framesDrawn_, static_cast<long long>(firstFrameMs_));
    if (n > 0 && ::pwrite(statsFd_, line, static_cast<size_t>(n), 0) < 0) {
        ::close(statsFd_);
        statsFd_ = -1;
    }
}

void Engine::PointerDown(Vector2 screen) {
    if (EventSystem* es = eventSystem()) es->PointerDown(screen);
}
void Engine::PointerMove(Vector2 screen) {
    if (EventSystem* es = eventSystem()) es->PointerMove(screen);
}
void Engine::PointerUp(Vector2 screen) {
    if (EventSystem* es = eventSystem()) es->PointerUp(screen);
}
void Engine::BackKey() {
    if (EventSystem* es = eventSystem()) es->BackPressed();
}
bool Engine::KeyPress(const std::string& key) {
    EventSystem* es = eventSystem();
    return es && es->KeyPressed(key);
}

void Engine::Pause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (scene_) {
        Scene::SetCurrent(scene_.get());
        scene_->SendApplicationPause(paused);
    }
}

void Engine::Quit() {
    if (quit_) return;
    quit_ = true;
    if (scene_) {
        Scene::SetCurrent(scene_.get());
        scene_->SendApplicationQuit();
        scene_.reset();
    }
}

bool Engine::SaveScreenshot(const std::filesystem::path& file, const Rect* area, bool rgb24) {
    if (!renderer_) return false;
    PixelRect rect;
    if (area)
        rect = {static_cast<int>(std::lround(area->x)), static_cast<int>(std::lround(area->y)),
                static_cast<int>(std::lround(area->width)), static_cast<int>(std::lround(area->height))};
    return renderer_->SavePNG(file.string(), rect, rgb24);
}

bool Engine::HandleEvent(const SDL_Event& ev) {
    auto PixelPoint = [this](int x, int y) {
        return PixelPointFor(renderer_->window(), renderer_->sdlRenderer(), x, y);
    };
    switch (ev.type) {
        case SDL_QUIT: Quit(); return true;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                Pause(true);
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                     ev.window.event == SDL_WINDOWEVENT_RESTORED)
                Pause(false);
            else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                renderer_->WindowResized();
                Resize(renderer_->outputWidth(), renderer_->outputHeight());
            }
            // Shown, exposed, resized: the window system may have lost our pixels.
            forceFull_ = forceFull_ || ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         ev.window.event == SDL_WINDOWEVENT_SHOWN;
            return true;
        // Touches arrive as fingers and, from SDL, once more as a mouse; the mouse copies are
        // dropped and the first finger down is the pointer until it lifts.
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                PointerDown(PixelPoint(ev.button.x, ev.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID) PointerMove(PixelPoint(ev.motion.x, ev.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                PointerUp(PixelPoint(ev.button.x, ev.button.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = ev.type == SDL_FINGERDOWN, up = ev.type == SDL_FINGERUP;
            if (down && !finger_) finger_ = ev.tfinger.fingerId;
            if (!finger_ || *finger_ != ev.tfinger.fingerId) return true;
            // Finger positions are fractions of the window; screen pixels are the renderer's.
            const Vector2 at{ev.tfinger.x * static_cast<float>(renderer_->outputWidth()),
                             ev.tfinger.y * static_cast<float>(renderer_->outputHeight())};
            if (down)
                PointerDown(at);
            else if (up)
                PointerUp(at);
            else
                PointerMove(at);
            if (up) finger_.reset();
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (EventSystem* es = eventSystem()) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                es->Scroll(PixelPoint(x, y), {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)});
            }
            return true;
        case SDL_KEYDOWN:
            if (ev.key.keysym.sym == SDLK_AC_BACK)
                BackKey();
            else if (std::string key = KeyNameFor(ev.key); !key.empty())
                KeyPress(key);
            return true;
        default:
            return ev.type == WakeEventType();
    }
}

double Engine::SecondsUntilNextFrame() const {
    if (quit_) return kForever;
    if (quietFramesLeft_ > 0 || !pendingScene_.empty()) return 0;
    for (const auto& [id, busy] : keepAwake_)
        if (busy && busy()) return 0;
    double wait = kForever;
    if (scene_) {
        Scene::Wake wake = scene_->NextWake();
        if (wake.everyFrame) return 0;
        wait = std::max(0.0, wake.at - clock_.time());
    }
    if (wakeAtReal_ > 0) wait = std::min(wait, std::max(0.0, wakeAtReal_ - NowSeconds()));
    return wait;
}

int Engine::AddKeepAwake(std::function<bool()> busy) {
    int id = nextKeepAwake_++;
    keepAwake_[id] = std::move(busy);
    return id;
}

void Engine::RemoveKeepAwake(int id) { keepAwake_.erase(id); }

void Engine::WakeAfter(double seconds) {
    double at = NowSeconds() + std::max(0.0, seconds);
    wakeAtReal_ = wakeAtReal_ > 0 ? std::min(wakeAtReal_, at) : at;
}

void Engine::WakeUp() {
    Uint32 type = WakeEventType();
    if (type == 0) return;
    SDL_Event ev{};
    ev.type = type;
    SDL_PushEvent(&ev);
}

double Engine::RunFrame() {
    CurrentEngine() = this;
    bool input = false;
    SDL_Event ev;
    while (!quit_ && SDL_PollEvent(&ev)) input = HandleEvent(ev) || input;
    if (quit_) return kForever;
    const double now = NowSeconds();
    const bool wakeDue = wakeAtReal_ > 0 && now >= wakeAtReal_;
    const bool due = input || forceFull_ || !slept_ || lastStep_ < 0 || wakeDue ||
                     now + 1e-4 >= lastStep_ + plannedWait_ || SecondsUntilNextFrame() == 0;
    if (!due) {
        // Asleep and nothing happened: a host that calls every refresh (a browser) gets here.
        double left = lastStep_ + plannedWait_ - now;
        if (wakeAtReal_ > 0) left = std::min(left, wakeAtReal_ - now);
        return std::max(left, 0.0);
    }
    if (wakeDue) wakeAtReal_ = 0;
    double dt = lastStep_ < 0 ? clock_.fixedStep() : now - lastStep_;
    // A stall while animating (a dragged window, a breakpoint) must not make animations
    // jump; after a sleep nothing was moving, and game time catches up with the wall clock.
    // A sleep with a timer ahead ends by that timer, so game time may catch up with it, but
    // not with a machine suspended meanwhile (repeating timers would fire for every period
    // missed).
    if (!slept_)
        dt = std::min(dt, 0.1);
    else if (!std::isinf(plannedWait_))
        dt = std::min(dt, plannedWait_ + 0.1);
    lastStep_ = now;
    lastFrameStart_ = now;
    const long long drawnBefore = framesDrawn_;
    Step(dt);
    const bool changed = framesDrawn_ != drawnBefore || input;
    quietFramesLeft_ = changed ? kQuietFrames : std::max(0, quietFramesLeft_ - 1);
    const double wait = SecondsUntilNextFrame();
    slept_ = wait > 0;
    plannedWait_ = wait;
    return wait;
}

void Engine::WaitForNextFrame(double waitSeconds) {
    if (quit_) return;
    // Never more frames than the display shows (vsync may already have waited).
    const double period = 1.0 / (paused_ ? std::min(refreshRate_, 30.0) : refreshRate_);
    double left = lastFrameStart_ + period - NowSeconds();
    if (left > 0.0005) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    if (waitSeconds <= 0) return;
    waitSeconds -= std::max(0.0, NowSeconds() - lastFrameStart_ - period);
    if (std::isinf(waitSeconds)) {
        SDL_WaitEvent(nullptr);
    } else if (waitSeconds > 0) {
        // Rounded up: waking a millisecond early would run a frame with nothing due.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(waitSeconds * 1000.0)));
    }
}

int Engine::Run() {
    while (!quit_) {
        double wait = RunFrame();
        if (quit_) break;
        WaitForNextFrame(wait);
    }
    return 0;
}

}  // namespace brenvik
