// The game in a web page: the same engine, scenes and driver state as the window build, with
// one frame per browser animation frame (nothing blocks; the browser calls back). The page
// (web/brenvik.html) sizes the canvas, shows the download, unlocks audio at the first touch,
// reports the page being hidden, which is the browser's "app paused", and turns the system's
// back gesture into the game's back key.
//
// Start-up: main() mounts the data folder on IndexedDB and returns; once what an earlier visit
// kept has been loaded, the page asks the server it came from for the online settings
// (online.json beside the page, which brenvik-server --web answers; served from elsewhere, the
// game plays offline), then Start() opens the canvas and loads the launch scene.
#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/game_scene.h"
#include "app/launch_scene.h"
#include "app/script_driver.h"
#include "online/web_url.h"
#include "platform/app_paths.h"
#include "platform/asset_paths.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/web_requests.h"
#include "platform/web_storage.h"

// Tells the page the back key was handled; leaving = 1 when the game asks to leave the page.
EM_JS(void, brenvik_back_taken, (int leaving), { Module.brenvikBackTaken(leaving); });

// The online settings' URLs are relative to the page: made whole here, they name the server the
// page came from, whatever address the player reached it by. Answers through
// brenvik_online_settings(1) once the settings are in file, or (0) when there are none.
EM_JS(void, brenvik_fetch_online_settings, (const char* file), {
    var path = UTF8ToString(file);
    fetch('online.json', {cache: 'no-cache'})
        .then(function(r) { return r.ok ? r.json() : null; })
        .then(function(settings) {
            if (!settings || typeof settings !== 'object') return false;
            for (var key in settings)
                if (typeof settings[key] === 'string' && (key === 'api' || key.slice(-3) === 'Url'))
                    settings[key] = new URL(settings[key], document.baseURI).href;
            FS.writeFile(path, JSON.stringify(settings));
            return true;
        })
        .catch(function(e) { console.warn('no online settings: ' + e); return false; })
        .then(function(found) { Module._brenvik_online_settings(found ? 1 : 0); });
});

namespace brenvik {
namespace {

// Where the page's packed content is mounted (web/CMakeLists.txt packs it there).
constexpr const char* kAssetFolder = "/assets";
// Parent of the data folder (IndexedDB) and the cache folder (memory only).
constexpr const char* kFilesFolder = "/brenvik";
// The online settings of this visit (memory only: the next visit asks its server again).
constexpr const char* kOnlineFile = "/brenvik/online.json";

// Cost of the frames since the page last reset it: the figure a drag is measured by.
struct FrameStats {
    long long frames = 0;
    double totalMs = 0, maxMs = 0;
};

struct WebGame {
    std::unique_ptr<Engine> engine;
    // Never runs a script: it is the one place the game's state keys are gathered.
    std::unique_ptr<ScriptDriver> driver;
    FrameStats stats;
    std::string answer;  // the text the last exported call returned
    // A back key from the page waits for the frame that takes it; the game may ask to leave.
    bool backPending = false;
    bool leaveRequested = false;
};

// Lives for the whole page: the browser's loop outlives main().
WebGame& Game() {
    static WebGame* game = new WebGame;
    return *game;
}

void Frame() {
    WebGame& g = Game();
    const double start = emscripten_get_now();
    const double gameTime = g.engine->clock().time();
    g.engine->RunFrame();  // cheap when nothing is due: the browser calls at every refresh
    const bool running = !g.engine->quitting();
    const double ms = emscripten_get_now() - start;
    // A frame that stepped has handled the back key (or an ask to leave came by itself).
    if ((g.backPending && g.engine->clock().time() != gameTime) || g.leaveRequested) {
        brenvik_back_taken(g.leaveRequested ? 1 : 0);
        g.backPending = g.leaveRequested = false;
    }
    ++g.stats.frames;
    g.stats.totalMs += ms;
    if (ms > g.stats.maxMs) g.stats.maxMs = ms;
    if (!running) {
        emscripten_cancel_main_loop();
        Audio::Shared().Close();
    }
}

void Start() {
    WebGame& g = Game();
    AssetPaths::SetRoots({kAssetFolder});
    SetGameSceneSeed(0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start SDL: ") + SDL_GetError());
        EM_ASM(Module.brenvikFailed && Module.brenvikFailed('the browser could not start the game'));
        return;
    }
    EngineOptions eo;
    // The window takes the canvas's size on the page (CSS pixels; the renderer's pixels follow
    // the screen's density).
    eo.width = EM_ASM_INT({ return Module.canvas.clientWidth || window.innerWidth; });
    eo.height = EM_ASM_INT({ return Module.canvas.clientHeight || window.innerHeight; });
    g.engine = std::make_unique<Engine>(eo);
    std::string error;
    if (!g.engine->Init(&error)) {
        Log::Error("cannot draw on the page: " + error);
        EM_ASM(Module.brenvikFailed && Module.brenvikFailed('this browser cannot draw the game (WebGL)'));
        return;
    }
    Audio::Shared().Open();
    // A page cannot close itself: the back key on the home screen leaves it instead.
    g.engine->SetQuitRequestHandler([&g] { g.leaveRequested = true; });
    // The page showed its own loading screen while the content came: no wait after it.
    SetLaunchWait(0);
    // Requests in flight keep frames coming while the engine would otherwise idle.
    g.engine->AddKeepAwake([] { return WebRequests::SharedBusy(); });
    g.engine->RegisterScene(kLaunchSceneName, BuildLaunchScene);
    g.engine->RegisterScene(kGameSceneName, BuildGameScene);
    g.engine->LoadScene(kLaunchSceneName);

    g.driver = std::make_unique<ScriptDriver>(*g.engine);
    RegisterGameSceneCommands(*g.driver);
    g.driver->AddStateWriter([&g](Json& state) {
        state["storage"] = {{"syncs", WebStorage::syncsDone()}, {"syncing", WebStorage::syncing()}};
        state["paused"] = g.engine->paused();
    });
    g.engine->SetDrawEveryFrame(true);  // the driver turns drawing off; the page shows every frame

    emscripten_set_main_loop(Frame, 0, 0);  // 0: at the browser's animation-frame rate
    EM_ASM(Module.brenvikStarted && Module.brenvikStarted());
}

}  // namespace
}  // namespace brenvik

using brenvik::Game;

// Calls the page makes (window.brenvikState() and the like in web/brenvik.html).
extern "C" {

// The online settings are in place (1) or there are none (0): the game starts online or offline.
EMSCRIPTEN_KEEPALIVE void brenvik_online_settings(int found) {
    if (!found || !brenvik::StartOnline(brenvik::kOnlineFile)) {
        brenvik::Log::Info("no online settings from the page's server: playing offline");
        brenvik::StartOnline({});
    }
    brenvik::Start();
}

// The driver's `state` object as JSON text; "{}" before the game has started.
EMSCRIPTEN_KEEPALIVE const char* brenvik_state() {
    auto& g = Game();
    g.answer = g.driver ? g.driver->State().dump() : "{}";
    return g.answer.c_str();
}

// The system's back gesture or button (the page's history went back to it): the game's back
// key, taken at the next frame; then the page hears Module.brenvikBackTaken(leave).
EMSCRIPTEN_KEEPALIVE void brenvik_back() {
    auto& g = Game();
    if (!g.engine) return;
    g.backPending = true;
    g.engine->BackKey();
    g.engine->WakeUp();
}

// The page was hidden (1) or shown again (0): the app is paused or resumed, which saves.
EMSCRIPTEN_KEEPALIVE void brenvik_pause(int paused) {
    if (Game().engine) Game().engine->Pause(paused != 0);
}

// Frame cost since the last call with reset set: {"frames", "meanMs", "maxMs"}.
EMSCRIPTEN_KEEPALIVE const char* brenvik_frame_stats(int reset) {
    auto& g = Game();
    const auto& s = g.stats;
    brenvik::Json j = {{"frames", s.frames},
                       {"meanMs", s.frames ? s.totalMs / static_cast<double>(s.frames) : 0.0},
                       {"maxMs", s.maxMs}};
    g.answer = j.dump();
    if (reset) g.stats = {};
    return g.answer.c_str();
}
}

int main() {
    brenvik::AppPaths::SetDataDir(brenvik::kFilesFolder);
    brenvik::AppPaths::SetAppVersion(BRENVIK_VERSION);
    brenvik::WebStorage::Mount(brenvik::AppPaths::DataFolder(),
                               [] { brenvik_fetch_online_settings(brenvik::kOnlineFile); });
    return 0;  // the page goes on running; frames come from the browser
}
