#include "platform/renderer_choice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>

#include <sstream>
#include <sys/stat.h>

#include "platform/file_util.h"

#ifndef __EMSCRIPTEN__
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace brenvik {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

#ifndef __EMSCRIPTEN__
// A driver that needs longer than this to open a window is treated as broken.
constexpr int kProbeTimeoutMs = 4000;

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
            // The renderer, then every library the driver brought in: what a remembered
            // answer is checked against.
            std::string out = reinterpret_cast<const char*>(name);
            dl_iterate_phdr(
                [](dl_phdr_info* info, size_t, void* data) {
                    if (info->dlpi_name && info->dlpi_name[0] == '/')
                        *static_cast<std::string*>(data) += std::string("\n") + info->dlpi_name;
                    return 0;
                },
                &out);
            status = ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 1;
        }
    }
    ::_exit(status);  // no exit handlers: they belong to the parent
}
#endif
}  // namespace

namespace {
constexpr const char* kProbeCacheHeader = "brenvik renderer probe 1";

// The display the game opens its window on.
std::string DisplayKey() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return std::string("DISPLAY=") + (x ? x : "") + " WAYLAND_DISPLAY=" + (wayland ? wayland : "");
}

// "size mtime path" of a file, or empty when it is gone.
std::string FileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    // The whole stamp is compared as text, so a change in size, in seconds or in nanoseconds makes
    // it differ.
    return std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + " " + path;
}
}  // namespace

std::optional<std::string> RememberedGlRenderer(const std::filesystem::path& cache) {
    std::optional<std::string> text = ReadFile(cache);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    std::string header, display, renderer, line;
    // The lines are read in the order RememberGlRenderer writes them: header, display, renderer. A
    // missing line or a mismatch discards the entire cache, which leads ChooseRenderer to probe
    // again.
    if (!std::getline(in, header) || header != kProbeCacheHeader || !std::getline(in, display) ||
        display != DisplayKey() || !std::getline(in, renderer) || renderer.empty())
        return std::nullopt;
    while (std::getline(in, line)) {
        // size, mtime, then the path (which may hold spaces).
        const size_t second = line.find(' ', line.find(' ') + 1);
        // For "120 5.7 /lib/a b.so" the second space is at index 7, so the path starts at 8 and
        // keeps its own space. A line with fewer than two spaces gives npos and is rejected. A
        // deleted file has an empty stamp, which can't equal the line.
        if (second == std::string::npos || FileStamp(line.substr(second + 1)) != line) return std::nullopt;
    }
    return renderer;
}

void RememberGlRenderer(const std::filesystem::path& cache, const std::string& probeOutput) {
    std::istringstream in(probeOutput);
    std::string renderer, path;
    std::getline(in, renderer);
    std::string text = std::string(kProbeCacheHeader) + "\n" + DisplayKey() + "\n" + renderer + "\n";
    // Paths that can't be stat'ed are left out, because a line without a stamp would make every
    // later check fail.
    while (std::getline(in, path))
        if (std::string stamp = FileStamp(path); !stamp.empty()) text += stamp + "\n";
    WriteFileAtomic(cache, text);
}

bool IsSoftwareRasteriser(const std::string& glRenderer) {
    const std::string r = Lower(glRenderer);
    // The names are lower case because the search runs on the lowered string; a substring is
    // enough, so "llvmpipe (LLVM 15)" matches.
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
        // Does not return, so the code below runs in the parent only. The parent then closes its
        // own write end; otherwise read would never see end of file after the child exits.
        RunProbeChild(fds[1]);
    }
    ::close(fds[1]);
    std::string out;
    bool timedOut = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // The timeout covers each wait for data, not the whole probe, and starts again after every
        // chunk. End of file also wakes poll, and read then returns 0 and ends the loop.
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
    // The kill has to come before waitpid, which would otherwise block for as long as the child
    // hangs. Waiting afterwards still reaps it, so no zombie remains.
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (timedOut) {
        if (error) *error = "the OpenGL driver did not open a window in time";
        return std::nullopt;
    }
    // Text alone is not enough: a child that wrote its name but crashed or exited non-zero counts
    // as failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) {
        if (error)
            *error = WIFSIGNALED(status) ? "the OpenGL driver crashed" : "no OpenGL context";
        return std::nullopt;
    }
    return out;
#endif
}

RendererChoice ChooseRenderer(bool forceSoftware, bool forceGl, const std::string& setting,
                              const std::filesystem::path& probeCache) {
    // The order sets the precedence: with both switches given, software wins. Setting values other
    // than "1" and "0" fall through to the probe.
    if (forceSoftware) return {true, "software renderer (--software)"};
    if (forceGl) return {false, "OpenGL renderer (--gl)"};
    if (setting == "1") return {true, "software renderer (setting software=1)"};
    if (setting == "0") return {false, "OpenGL renderer (setting software=0)"};
    std::optional<std::string> gl = probeCache.empty() ? std::nullopt : RememberedGlRenderer(probeCache);
    // Must be worked out before gl is filled from a new probe, since a value here is what marks
    // the answer as remembered.
    const std::string source = gl ? ", as probed before" : "";
    if (!gl) {
        std::string error;
        std::optional<std::string> output = ProbeGlRenderer(&error);
        if (!output) return {true, "software renderer (" + error + ")"};
        if (!probeCache.empty()) RememberGlRenderer(probeCache, *output);
        // Only the first line names the renderer; the library paths after it serve the cache.
        // Without a newline, find gives npos and substr keeps the whole text.
        gl = output->substr(0, output->find('\n'));
    }
    if (IsSoftwareRasteriser(*gl))
        return {true, "software renderer (OpenGL is " + *gl + ", a software rasteriser" + source + ")"};
    return {false, "OpenGL renderer (" + *gl + source + ")"};
}

}  // namespace brenvik
