#include "platform/scaled_copies.h"

#include <SDL.h>

#include "platform/texture.h"

namespace brenvik {

namespace {
// Frames a copy survives unused (a picture off the screen for a second at 60 Hz).
constexpr long long kUnusedFrames = 60;
// All copies together; past it the least recently used go first.
constexpr std::size_t kMaxBytes = 24u << 20;
// A single copy larger than this is not made (a picture zoomed far beyond the screen).
constexpr long long kMaxCopyPixels = 4096LL * 4096;
}  // namespace

ScaledCopies::~ScaledCopies() {
    for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
}

SDL_Texture* ScaledCopies::Get(Texture& texture, const SDL_Rect& src, int width, int height) {
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxCopyPixels)
        return nullptr;
    const Key key{texture.uid(), texture.version(), src.x, src.y, src.w, src.h, width, height};
    if (auto it = copies_.find(key); it != copies_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* from = texture.surface();
    if (!from) return nullptr;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, from->format->format);
    if (!scaled) return nullptr;
    SDL_Rect part = src;
    const int failed = texture.linearFilter() ? SDL_SoftStretchLinear(from, &part, scaled, nullptr)
                                              : SDL_SoftStretch(from, &part, scaled, nullptr);
    // Copies are blitted from RGBA32 whatever order the texture keeps its pixels in (a software
    // renderer's is its own): SDL blends each order with its own rounding, and a picture must
    // not change shade with where its pixels live.
    if (!failed && scaled->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(scaled, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(scaled);
        scaled = rgba;
        if (!scaled) return nullptr;
    }
    SDL_Texture* out = failed ? nullptr : SDL_CreateTextureFromSurface(renderer_, scaled);
    SDL_FreeSurface(scaled);
    if (!out) return nullptr;
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    copies_[key] = {out, bytes, frame_};
    bytes_ += bytes;
    while (bytes_ > kMaxBytes && DropOldest()) {
    }
    return out;
}

bool ScaledCopies::DropOldest() {
    auto oldest = copies_.end();
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
        if (it->second.lastUsed < frame_ && (oldest == copies_.end() || it->second.lastUsed < oldest->second.lastUsed))
            oldest = it;
    if (oldest == copies_.end()) return false;  // everything is in use this frame
    bytes_ -= oldest->second.bytes;
    SDL_DestroyTexture(oldest->second.texture);
    copies_.erase(oldest);
    return true;
}

void ScaledCopies::NextFrame() {
    ++frame_;
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.texture);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace brenvik
