#pragma once
// Scaled pictures on a software renderer. SDL's software blitter starts the samples of a
// clipped, scaled blit from another point than those of the same blit unclipped, so a frame
// redrawn in parts (damage rectangles) would differ from one drawn whole by a shade along the
// cuts. Software drawing therefore blits scaled pictures from a copy scaled once to their
// size on the screen, 1:1, which clips exactly; it is cheaper too (a background is stretched
// once, not on every frame). Copies unused for a while are dropped, and the total is capped.
#include <cstdint>
#include <map>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace brenvik {

class Texture;

class ScaledCopies {
  public:
    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // The part src of texture scaled to width x height (filtered as the texture says), as a
    // texture of this renderer; nullptr when it cannot be made (the caller blits directly).
    SDL_Texture* Get(Texture& texture, const SDL_Rect& src, int width, int height);
    // Called once per drawn frame: ages the copies and drops those unused for a while.
    void NextFrame();
    std::size_t bytes() const { return bytes_; }

  private:
    using Key = std::tuple<std::uint64_t, std::uint64_t, int, int, int, int, int, int>;
    struct Copy {
        SDL_Texture* texture;
        std::size_t bytes;
        long long lastUsed;
    };
    // Drops the least recently used copy not used in this frame; false when there is none.
    bool DropOldest();

    SDL_Renderer* renderer_;
    std::map<Key, Copy> copies_;
    std::size_t bytes_ = 0;
    long long frame_ = 0;
};

}  // namespace brenvik
