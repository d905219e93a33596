#pragma once
// The game's entry point behind main(): command-line options, the engine, the scenes and,
// headless, the script driver.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brenvik {

struct AppOptions {
    bool headless = false;
    bool software = false;
    bool gl = false;           // force the OpenGL renderer
    std::string statsFile;     // frame statistics for benchmarks (see Engine::SetStatsFile)
    std::string script;  // file, or "-" for standard input
    std::vector<std::filesystem::path> assetRoots;
    std::filesystem::path dataDir;
    int width = 0, height = 0;  // 0: 540x960 in a window, 1080x1920 headless
    bool help = false;
    long long frameBudget = 0;  // 0: the driver's default
    // Seed of the game's random choices; headless runs default to 1 so that scripts repeat.
    std::optional<unsigned> seed;
    // Online services: the server settings file (a server's client.json); empty, or with
    // offline set, the game sends no request at all.
    std::filesystem::path onlineFile;
    bool offline = false;
    // The push message the game was opened with (a tapped notification on a phone).
    std::optional<std::string> pushTitle, pushMsg;
};

// Parses argv; nullopt with a message in *error on a bad option.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string* error);
std::string AppUsage();

// Runs the game as the options say; returns the process exit status.
int RunApp(const AppOptions& options);

}  // namespace brenvik
