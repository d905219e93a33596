// brenvik_icon: paints the game's icon, used for the window, the desktop's menu and a phone's
// home screen.
//
//   brenvik_icon --out FILE [--size N] [--maskable]
//
// A rounded tile in the game's violet with a white letter wheel on it: five letter dots on the
// wheel's circle, three of them joined by a gold line as a word being spelled. PNG with
// alpha, N x N (256 by default), drawn with 4 x 4 samples per pixel for smooth edges.
// --maskable fills the whole square (no corners, no margin) for a phone that cuts its own shape
// out of it: the wheel stays inside the middle circle of 80% that every such shape keeps.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/rgba.h"

namespace {

using brenvik::media::Over;
using brenvik::media::Rgba;

// Distance from p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The icon at a point of the unit square (0..1, y down).
Rgba Sample(double x, double y, bool maskable) {
    const Rgba top{0.36, 0.30, 0.66, 1}, bottom{0.20, 0.16, 0.42, 1};
    Rgba c{0, 0, 0, 0};
    // Rounded tile.
    const double r = maskable ? 0 : 0.2, inset = maskable ? 0 : 0.03;
    double qx = std::max({inset + r - x, x - (1 - inset - r), 0.0});
    double qy = std::max({inset + r - y, y - (1 - inset - r), 0.0});
    if (std::hypot(qx, qy) > r || (maskable && (x < 0 || x > 1 || y < 0 || y > 1))) return c;
    c = {top.r + (bottom.r - top.r) * y, top.g + (bottom.g - top.g) * y, top.b + (bottom.b - top.b) * y, 1};
    // The wheel.
    const double cx = 0.5, cy = 0.52, wheel = 0.33, ring = 0.22;
    double d = std::hypot(x - cx, y - cy);
    if (d < wheel + 0.035) c = Over(c, {1, 1, 1, 0.3});
    if (d < wheel) c = Over(c, {0.98, 0.97, 0.94, 1});
    // Five letters; a word of three of them being spelled.
    double dots[5][2];
    for (int i = 0; i < 5; ++i) {
        double a = -M_PI / 2 + 2 * M_PI * i / 5;
        dots[i][0] = cx + ring * std::cos(a);
        dots[i][1] = cy + ring * std::sin(a);
    }
    const int word[3] = {0, 2, 4};
    const Rgba gold{1.0, 0.72, 0.2, 1}, ink{0.13, 0.17, 0.27, 1};
    for (int i = 0; i + 1 < 3; ++i) {
        const double* a = dots[word[i]];
        const double* b = dots[word[i + 1]];
        if (SegmentDistance(x, y, a[0], a[1], b[0], b[1]) < 0.03) c = Over(c, gold);
    }
    for (int i = 0; i < 5; ++i) {
        bool inWord = i % 2 == 0;
        if (std::hypot(x - dots[i][0], y - dots[i][1]) < (inWord ? 0.065 : 0.045)) c = Over(c, inWord ? gold : ink);
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int n = 256;
    bool maskable = false, bad = false;
    for (int i = 1; i < argc && !bad; ++i) {
        std::string a = argv[i];
        if (a == "--maskable") maskable = true;
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--size" && i + 1 < argc) n = std::atoi(argv[++i]);
        else bad = true;
    }
    if (bad || out.empty() || n < 16 || n > 2048) {
        std::fprintf(stderr, "usage: brenvik_icon --out FILE [--size N] [--maskable]\n");
        return 2;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return 1;
    const int k = 4;  // samples per pixel along each axis
    for (int py = 0; py < n; ++py)
        for (int px = 0; px < n; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < k; ++sy)
                for (int sx = 0; sx < k; ++sx) {
                    Rgba c = Sample((px + (sx + 0.5) / k) / n, (py + (sy + 0.5) / k) / n, maskable);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            auto* p = static_cast<uint8_t*>(s->pixels) + py * s->pitch + px * 4;
            auto channel = [&](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
            p[0] = channel(a > 0 ? r / a : 0);
            p[1] = channel(a > 0 ? g / a : 0);
            p[2] = channel(a > 0 ? b / a : 0);
            p[3] = channel(a / (k * k));
        }
    bool ok = IMG_SavePNG(s, out.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) std::fprintf(stderr, "brenvik_icon: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    return ok ? 0 : 1;
}
