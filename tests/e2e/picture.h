/*
 * Loads an image file through SDL_image into a plain array of colours, so that tests can look up
 * pixels and measure how far two colours differ.
 */
#pragma once
// Pictures written by the game (screenshots, the share picture), read back for tests that
// check what they show.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace brenvik::e2e {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Sums the channel differences: (255, 0, 0) and (250, 10, 0) are 5 + 10 = 15 apart, black and
// white 765.
inline int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

struct Picture {
    int width = 0, height = 0;
    int bytesPerPixel = 0;  // of the file as stored
    std::vector<Rgb> pixels;
    // Pixels lie row by row from the top; x and y must be inside the picture, as nothing checks
    // them.
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    static std::optional<Picture> Load(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return std::nullopt;
        Picture p;
        // Taken before the conversion, after which every picture has four bytes per pixel.
        p.bytesPerPixel = loaded->format->BytesPerPixel;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return std::nullopt;
        p.width = rgba->w;
        p.height = rgba->h;
        p.pixels.resize(static_cast<size_t>(p.width) * p.height);
        SDL_LockSurface(rgba);
        for (int y = 0; y < p.height; ++y) {
            // Rows are found by pitch, because a surface may pad them beyond 4 * width bytes.
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < p.width; ++x)
                p.pixels[static_cast<size_t>(y) * p.width + x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2]};
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return p;
    }
};

}  // namespace brenvik::e2e
