/*
 * Shrinks a picture with a box filter, one output row at a time: the source rows under it are read
 * in turn and added into per-pixel sums, which are then divided out into bytes. Only one source
 * row is ever expanded to RGBA, so extra memory grows with the widths and not with the picture's
 * area. The caller owns the returned surface.
 */
#include "platform/picture_scale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brenvik {

SDL_Surface* ShrinkByArea(const SDL_Surface* src, int w, int h) {
    const SDL_Palette* palette = src->format->BitsPerPixel == 8 ? src->format->palette : nullptr;
    // An 8-bit surface without a palette also ends here, as its format is not RGBA32.
    if (!palette && src->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!dst) return nullptr;
    // One source row as RGBA, whichever form the picture has.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(src->w) * 4);
    auto readRow = [&](int sy) -> const std::uint8_t* {
        const auto* row = static_cast<const std::uint8_t*>(src->pixels) + static_cast<size_t>(sy) * src->pitch;
        if (!palette) return row;
        for (int x = 0; x < src->w; ++x) {
            // An index past the palette's end reads as transparent black, which adds weight but no
            // colour.
            const SDL_Color c = row[x] < palette->ncolors ? palette->colors[row[x]] : SDL_Color{0, 0, 0, 0};
            std::uint8_t* p = &rgba[static_cast<size_t>(x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
        return rgba.data();
    };
    // Source pixels per output pixel, often fractional. Shrinking width 5 to 2 gives fx = 2.5:
    // output 0 takes pixels 0 and 1 whole and half of pixel 2, output 1 the other half and pixels
    // 3 and 4.
    const double fx = static_cast<double>(src->w) / w, fy = static_cast<double>(src->h) / h;
    std::vector<double> sums(static_cast<size_t>(w) * 5);  // per output pixel: r, g, b, alpha, weight
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0);
        const double y0 = y * fy, y1 = (y + 1) * fy;
        // The cap at src->h matters on the last row, where rounding could put y1 just past the
        // picture.
        for (int sy = static_cast<int>(y0); sy < std::min<double>(y1, src->h); ++sy) {
            const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
            const std::uint8_t* row = readRow(sy);
            for (int x = 0; x < w; ++x) {
                const double x0 = x * fx, x1 = (x + 1) * fx;
                double* s = &sums[static_cast<size_t>(x) * 5];
                for (int sx = static_cast<int>(x0); sx < std::min<double>(x1, src->w); ++sx) {
                    const double wgt = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const std::uint8_t* p = row + sx * 4;
                    const double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) s[c] += p[c] * a * wgt;
                    s[3] += a * wgt;
                    s[4] += wgt;
                }
            }
        }
        auto* out = static_cast<std::uint8_t*>(dst->pixels) + static_cast<size_t>(y) * dst->pitch;
        for (int x = 0; x < w; ++x) {
            const double* s = &sums[static_cast<size_t>(x) * 5];
            std::uint8_t* q = out + x * 4;
            // Dividing by the summed alpha undoes the weighting. An opaque red of 200 beside a
            // transparent pixel, equally covered, keeps red 200 and gets alpha 255 * 1 / 2 + 0.5 =
            // 128.
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<std::uint8_t>(s[3] > 0 ? std::clamp(s[c] / s[3] + 0.5, 0.0, 255.0) : 0);
            q[3] = static_cast<std::uint8_t>(s[4] > 0 ? std::clamp(255.0 * s[3] / s[4] + 0.5, 0.0, 255.0) : 0);
        }
    }
    return dst;
}

}  // namespace brenvik
