#include "app/app.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/game_scene.h"
#include "app/launch_scene.h"
#include "app/script_driver.h"
#include "platform/share_sheet.h"
#include "platform/url_opener.h"
#include "platform/app_paths.h"
#include "platform/asset_paths.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "online/web_url.h"
#include "platform/launch_extras.h"
#include "platform/log.h"
#include "platform/renderer_choice.h"
#include "platform/web_requests.h"
#include "platform/settings_store.h"
#include "platform/window_icon.h"

namespace brenvik {
namespace {

// Splits at the first 'x', so "1080x1920" gives 1080 and 1920. Both sides must lie from 64 to
// 8192. w and h are written only after both pass, so a refused text leaves the caller's size as it
// was.
bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto wv = ScriptDriver::ParseInt(text.substr(0, x));
    auto hv = ScriptDriver::ParseInt(text.substr(x + 1));
    // The empty results are tested first, because the comparisons after them dereference wv and
    // hv.
    if (!wv || !hv || *wv < 64 || *hv < 64 || *wv > 8192 || *hv > 8192) return false;
    w = *wv;
    h = *hv;
    return true;
}

// The content folders beside the executable. An installed game keeps its assets in
// <prefix>/share/brenvik/assets beside <prefix>/bin; a build folder links the checkout's
// assets as source-assets next to the game and builds the dictionary into assets/.
std::optional<AssetRoots> AssetsBesideExecutable() {
    char* base = SDL_GetBasePath();
    if (!base) return std::nullopt;
    const std::filesystem::path dir(base);
    SDL_free(base);
    std::error_code ec;
    const std::filesystem::path installed = dir / ".." / "share" / "brenvik" / "assets";
    if (std::filesystem::exists(installed / "catalogue.json", ec))
        return AssetRoots{std::filesystem::weakly_canonical(installed, ec)};
    if (std::filesystem::exists(dir / "source-assets" / "catalogue.json", ec))
        return AssetRoots{dir / "source-assets", dir / "assets"};
    return std::nullopt;
}

}  // namespace

std::string AppUsage() {
    return "usage: brenvik [--software|--gl] [--assets DIR] [--data-dir DIR] [--size WxH]\n"
           "               [--stats FILE]\n"
           "       brenvik --headless [--assets DIR] [--data-dir DIR] [--size WxH] [--frame-budget N]\n"
           "               [--seed N]\n"
           "               --script FILE|-\n"
           "online (both forms): [--online FILE | --offline] [--push-title TEXT] [--push-msg TEXT]\n"
           "       --online FILE uses the game server a client.json names; without it the game\n"
           "       sends no request at all\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current option and moves i onto it, so the loop's own ++i
        // then steps past it. With "--seed 7" at i = 0, out becomes "7", i becomes 1 and the loop
        // goes on at 2. An option that comes last has no value, which is reported through error,
        // so error must not be null.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--gl") {
            o.gl = true;
        } else if (a == "--stats") {
            if (!value(o.statsFile)) return std::nullopt;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            // Repeated --assets options add up, in the order given.
            o.assetRoots.push_back(v);
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--frame-budget") {
            if (!value(v)) return std::nullopt;
            auto n = ScriptDriver::ParseInt(v);
            if (!n || *n <= 0) {
                *error = "--frame-budget wants a positive number of frames";
                return std::nullopt;
            }
            o.frameBudget = *n;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            auto n = ScriptDriver::ParseInt(v);
            // 0 is refused because the game scene takes a seed of 0 to mean that none was chosen.
            if (!n || *n < 1) {
                *error = "--seed wants a number of 1 or more";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(*n);
        } else if (a == "--online") {
            if (!value(v)) return std::nullopt;
            o.onlineFile = v;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--push-title") {
            if (!value(v)) return std::nullopt;
            o.pushTitle = v;
        } else if (a == "--push-msg") {
            if (!value(v)) return std::nullopt;
            o.pushMsg = v;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.width, o.height)) {
                *error = "--size wants WxH, for example 1080x1920";
                return std::nullopt;
            }
        } else {
            *error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Checked after the loop, so that --headless and --script may come in either order. Each needs
    // the other.
    if (o.headless && o.script.empty()) {
        *error = "--headless needs --script FILE (or - for standard input)";
        return std::nullopt;
    }
    if (!o.headless && !o.script.empty()) {
        *error = "--script runs only with --headless";
        return std::nullopt;
    }
    return o;
}

int RunApp(const AppOptions& options) {
    if (!options.dataDir.empty()) AppPaths::SetDataDir(options.dataDir);
    AppPaths::SetAppVersion(BRENVIK_VERSION);
    if (!options.assetRoots.empty())
        AssetPaths::SetRoots(options.assetRoots);
    else if (auto beside = AssetsBesideExecutable())
        AssetPaths::SetRoots(*beside);
    else {
        std::cerr << "brenvik: no content beside the game (neither ../share/brenvik/assets nor a"
                     " build folder's source-assets); give --assets DIR\n";
        return 2;
    }

    SetGameSceneSeed(options.seed.value_or(options.headless ? 1u : 0u));

    if (!options.offline && !options.onlineFile.empty() && !StartOnline(options.onlineFile)) {
        std::cerr << "brenvik: cannot use the online settings " << options.onlineFile.string()
                  << " (see the log above); run with --offline to play without the server\n";
        return 2;
    }
    if (options.offline || options.onlineFile.empty()) StartOnline({});
    if (options.pushTitle) LaunchExtras::Set("title", *options.pushTitle);
    if (options.pushMsg) LaunchExtras::Set("msg", *options.pushMsg);

    EngineOptions eo;
    eo.headless = options.headless;
    // A broken GPU driver cannot be recovered from once the window exists, so the choice of
    // software drawing is made before: a switch, the "software" setting, or a probe.
    const std::string setting = SettingsStore::Shared().GetString("software");
    if (!options.headless && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) {
        RendererChoice choice = ChooseRenderer(options.software, options.gl, setting,
                                               AppPaths::CacheFolder() / "renderer-probe.txt");
        Log::Info("drawing with the " + choice.reason);
        eo.software = choice.software;
    } else {
        eo.software = options.software || (!options.gl && setting == "1");
    }
    eo.width = options.width ? options.width : (options.headless ? 1080 : 540);
    eo.height = options.height ? options.height : (options.headless ? 1920 : 960);
    if (eo.software && !eo.headless) SDL_setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    if (eo.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    const char* noWindow = nullptr;
    if (!eo.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        noWindow = "no display found";
    } else if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        noWindow = SDL_GetError();
    } else if (!eo.headless) {
        // Without a display SDL falls back to drivers that draw nowhere; nobody would see the
        // game, so say so instead of running for ever.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy" ||
            std::string(driver) == "evdev")
            noWindow = "no display found";
    }
    if (noWindow) {
        std::cerr << "brenvik: cannot open a window (" << noWindow
                  << "); to play without a display, run it with --headless --script FILE\n";
        SDL_Quit();
        return 2;
    }
    int status = 0;
    {
        Engine engine(eo);
        std::string error;
        if (!engine.Init(&error)) {
            std::cerr << "brenvik: cannot open a window (" << error
                      << "); to play without a display, run it with --headless --script FILE\n";
            SDL_Quit();
            return 2;
        }
        if (!eo.headless && engine.renderer())
            if (auto icon = AssetPaths::Resolve("images/icon.png")) SetWindowIcon(*engine.renderer(), *icon);
        if (!options.statsFile.empty()) engine.SetStatsFile(options.statsFile);
        Audio::Shared().Open();
        // Requests in flight keep the window's loop awake; a finished one wakes it from sleep.
        int keepAwake = engine.AddKeepAwake([] { return WebRequests::SharedBusy(); });
        WebRequests::Instance().SetFinishedNotifier([] { Engine::WakeUp(); });
        engine.RegisterScene(kLaunchSceneName, BuildLaunchScene);
        engine.RegisterScene(kGameSceneName, BuildGameScene);
        engine.LoadScene(kLaunchSceneName);

        if (options.headless) {
            // Shares and opened links stay inside the run's own folders.
            ShareSheet::Shared().SetHeadless(true);
            UrlOpener::SetHeadless(true);
            ScriptDriver driver(engine);
            RegisterGameSceneCommands(driver);
            if (options.frameBudget > 0) driver.SetFrameBudget(options.frameBudget);
            if (options.script == "-") {
                status = driver.Run(std::cin, std::cout);
            } else {
                std::ifstream in(options.script);
                if (!in) {
                    std::cerr << "brenvik: cannot read script " << options.script << "\n";
                    status = 2;
                } else {
                    status = driver.Run(in, std::cout);
                }
            }
        } else {
            status = engine.Run();
        }
        if (!engine.quitting()) engine.Quit();
        engine.RemoveKeepAwake(keepAwake);
        WebRequests::Instance().SetFinishedNotifier(nullptr);
        Audio::Shared().Close();
    }
    SDL_Quit();
    return status;
}

}  // namespace brenvik
