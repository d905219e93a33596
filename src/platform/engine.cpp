#include "platform/engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <chrono>

#include "platform/input.h"
#include "platform/layout_pass.h"
#include "platform/log.h"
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
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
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
    scene_->Update();
    if (!pendingScene_.empty()) return;  // the next frame shows the new scene
    RunLayout(*scene_);
    if (drawEveryFrame_) Draw();
}

void Engine::Draw() {
    if (!renderer_ || !scene_) return;
    Scene::SetCurrent(scene_.get());
    renderer_->BeginFrame();
    DrawScene(*scene_, *renderer_, mapping_);
    renderer_->Present();
    onFrameDrawn.Invoke();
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

bool Engine::SaveScreenshot(const std::filesystem::path& file, const Rect* area) {
    if (!renderer_) return false;
    PixelRect rect;
    if (area)
        rect = {static_cast<int>(std::lround(area->x)), static_cast<int>(std::lround(area->y)),
                static_cast<int>(std::lround(area->width)), static_cast<int>(std::lround(area->height))};
    return renderer_->SavePNG(file.string(), rect);
}

int Engine::Run() {
    auto PixelPoint = [this](int x, int y) {
        return PixelPointFor(renderer_->window(), renderer_->sdlRenderer(), x, y);
    };
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!quit_) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT: Quit(); break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                        ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        Pause(true);
                    else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                             ev.window.event == SDL_WINDOWEVENT_RESTORED)
                        Pause(false);
                    else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        Resize(renderer_->outputWidth(), renderer_->outputHeight());
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT) PointerDown(PixelPoint(ev.button.x, ev.button.y));
                    break;
                case SDL_MOUSEMOTION: PointerMove(PixelPoint(ev.motion.x, ev.motion.y)); break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT) PointerUp(PixelPoint(ev.button.x, ev.button.y));
                    break;
                case SDL_MOUSEWHEEL:
                    if (EventSystem* es = eventSystem()) {
                        int x = 0, y = 0;
                        SDL_GetMouseState(&x, &y);
                        es->Scroll(PixelPoint(x, y), {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)});
                    }
                    break;
                case SDL_KEYDOWN:
                    if (ev.key.keysym.sym == SDLK_AC_BACK)
                        BackKey();
                    else if (std::string key = KeyNameFor(ev.key); !key.empty())
                        KeyPress(key);
                    break;
                default: break;
            }
            if (quit_) break;
        }
        if (quit_) break;
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        last = now;
        // A stall (a dragged window, a breakpoint) must not make animations jump.
        Step(std::min(dt, 0.1));
        if (paused_) SDL_Delay(30);
    }
    return 0;
}

}  // namespace brenvik
