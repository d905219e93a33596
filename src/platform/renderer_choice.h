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
#include <optional>
#include <string>

namespace brenvik {

struct RendererChoice {
    bool software = false;
    std::string reason;  // one line for the log: what was chosen and why
};

// forceSoftware / forceGl: the switches; setting: the value of the "software" setting ("" when
// unset). Call before SDL_Init (the probe forks).
RendererChoice ChooseRenderer(bool forceSoftware, bool forceGl, const std::string& setting);

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(const std::string& glRenderer);

// Runs the probe: the GL_RENDERER string of the display's OpenGL driver, or nullopt with the
// reason in *error (no GL, the child crashed or did not answer in time).
std::optional<std::string> ProbeGlRenderer(std::string* error);

}  // namespace brenvik
