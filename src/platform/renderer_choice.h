#pragma once
// Which renderer the game window uses, decided before the window exists (a window backed by a
// broken OpenGL driver kills the process with an X error that cannot be caught).
//
// The switches (--software, --gl) win, then the setting "software" ("1": software, "0":
// OpenGL). Otherwise a child process opens a hidden OpenGL window and reports the driver's
// GL_RENDERER string; the window uses SDL's software renderer when that driver is itself a
// software rasteriser (Mesa's llvmpipe or softpipe and the like: SDL's own software renderer
// draws this game faster and in a third of the memory), when the child fails or hangs (a
// broken driver), and OpenGL otherwise. The child keeps the probe's GL libraries out of the
// game's memory.
#include <filesystem>
#include <optional>
#include <string>

namespace brenvik {

struct RendererChoice {
    bool software = false;
    std::string reason;  // one line for the log: what was chosen and why
};

// forceSoftware / forceGl: the switches; setting: the value of the "software" setting ("" when
// unset). Call before SDL_Init (the probe forks). probeCache, when given, is a file that keeps
// a probe's answer with the display and the size and time of every library the driver loaded:
// the next start reuses the answer while they are all unchanged (the probe costs about as
// long as the rest of the start-up), and probes again after a driver update. A failed probe
// is never kept.
RendererChoice ChooseRenderer(bool forceSoftware, bool forceGl, const std::string& setting,
                              const std::filesystem::path& probeCache = {});

// The remembered answer in probeCache, while the display and the driver's files are unchanged.
std::optional<std::string> RememberedGlRenderer(const std::filesystem::path& probeCache);
// Keeps ProbeGlRenderer's output (the renderer, then one library path a line) in probeCache.
void RememberGlRenderer(const std::filesystem::path& probeCache, const std::string& probeOutput);

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(const std::string& glRenderer);

// Runs the probe: the GL_RENDERER string of the display's OpenGL driver followed by the paths
// of the libraries the child had loaded, one a line; or nullopt with the reason in *error (no
// GL, the child crashed or did not answer in time).
std::optional<std::string> ProbeGlRenderer(std::string* error);

}  // namespace brenvik
