#include "platform/renderer_choice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>

#ifndef __EMSCRIPTEN__
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace brenvik {

namespace {
// A driver that needs longer than this to open a window is treated as broken.
constexpr int kProbeTimeoutMs = 4000;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

#ifndef __EMSCRIPTEN__
// In the child: opens a hidden GL window and writes GL_RENDERER to fd. Never returns.
[[noreturn]] void RunProbeChild(int fd) {
    int status = 1;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        auto get = ctx ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
        const GLubyte* name = get ? get(GL_RENDERER) : nullptr;
        if (name) {
            std::string line = reinterpret_cast<const char*>(name);
            status = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1;
        }
    }
    ::_exit(status);  // no exit handlers: they belong to the parent
}
#endif
}  // namespace

bool IsSoftwareRasteriser(const std::string& glRenderer) {
    const std::string r = Lower(glRenderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"})
        if (r.find(cpu) != std::string::npos) return true;
    return false;
}

std::optional<std::string> ProbeGlRenderer(std::string* error) {
#ifdef __EMSCRIPTEN__
    if (error) *error = "no OpenGL probe in this build";
    return std::nullopt;
#else
    int fds[2];
    if (::pipe(fds) != 0) {
        if (error) *error = "cannot make a pipe";
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        if (error) *error = "cannot start the probe";
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        RunProbeChild(fds[1]);
    }
    ::close(fds[1]);
    std::string out;
    bool timedOut = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        int ready = ::poll(&p, 1, kProbeTimeoutMs);
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buf[256];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (timedOut) {
        if (error) *error = "the OpenGL driver did not open a window in time";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) {
        if (error)
            *error = WIFSIGNALED(status) ? "the OpenGL driver crashed" : "no OpenGL context";
        return std::nullopt;
    }
    return out;
#endif
}

RendererChoice ChooseRenderer(bool forceSoftware, bool forceGl, const std::string& setting) {
    if (forceSoftware) return {true, "software renderer (--software)"};
    if (forceGl) return {false, "OpenGL renderer (--gl)"};
    if (setting == "1") return {true, "software renderer (setting software=1)"};
    if (setting == "0") return {false, "OpenGL renderer (setting software=0)"};
    std::string error;
    std::optional<std::string> gl = ProbeGlRenderer(&error);
    if (!gl) return {true, "software renderer (" + error + ")"};
    if (IsSoftwareRasteriser(*gl))
        return {true, "software renderer (OpenGL is " + *gl + ", a software rasteriser)"};
    return {false, "OpenGL renderer (" + *gl + ")"};
}

}  // namespace brenvik
