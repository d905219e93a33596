// The yardstick of the window benchmark: a bare SDL program that opens a window of the game's
// size with SDL's default renderer, draws one frame and waits for events, redrawing only when
// the window system asks. It writes the same statistics file as the game (--stats FILE).
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
long long UnixMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

int main(int argc, char** argv) {
    const char* stats = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--stats") == 0) stats = argv[i + 1];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 2;
    }
    int fd = stats ? ::open(stats, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    long long frames = 0, first = 0;
    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 60, 70, 90, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        ++frames;
        if (first == 0) first = UnixMs();
        if (fd >= 0) {
            char line[80];
            int n = std::snprintf(line, sizeof line, "frames %012lld first_frame_ms %015lld\n", frames, first);
            if (n > 0 && ::pwrite(fd, line, static_cast<size_t>(n), 0) < 0) return;
        }
    };
    draw();
    SDL_Event ev;
    while (SDL_WaitEvent(&ev)) {
        if (ev.type == SDL_QUIT) break;
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
    }
    if (fd >= 0) ::close(fd);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
