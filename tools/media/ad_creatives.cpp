// brenvik_ad_creatives: paints the house ads the game's server serves by default.
//
//   brenvik_ad_creatives --out DIR
//
// Writes the pictures and DIR/creatives.json (kind, caption, link, weight per creative). The
// game draws the caption over the picture, so the pictures hold no text: a calendar page of
// letter tiles for the daily puzzle, a tile mosaic for the themed packs, and a heap of coins for
// the rewarded ad, each as a full-screen poster (600 x 800) and the first two as banners
// (1080 x 160). 4 x 4 samples per pixel for smooth edges.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "media/rgba.h"

namespace {

using brenvik::media::Over;
using brenvik::media::Rgba;

Rgba Mix(Rgba a, Rgba b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Inside a rounded rectangle centred at (cx, cy) with half sizes hw, hh and corner radius r.
bool InRounded(double x, double y, double cx, double cy, double hw, double hh, double r) {
    double qx = std::max(std::abs(x - cx) - (hw - r), 0.0);
    double qy = std::max(std::abs(y - cy) - (hh - r), 0.0);
    return std::hypot(qx, qy) <= r;
}

const Rgba kNight{0.14, 0.11, 0.32, 1}, kViolet{0.36, 0.30, 0.66, 1}, kGold{1.0, 0.76, 0.24, 1},
    kCream{0.98, 0.96, 0.90, 1}, kTeal{0.20, 0.55, 0.62, 1}, kInk{0.13, 0.17, 0.27, 1};

// Sample functions get x, y in picture pixels and the picture's size.
using Painter = std::function<Rgba(double x, double y, double w, double h)>;

// A calendar page whose days are letter tiles; today's tile in gold.
Rgba DailyPoster(double x, double y, double w, double h) {
    Rgba c = Mix(kViolet, kNight, y / h);
    double cx = w / 2, cy = h * 0.42, hw = w * 0.34, hh = w * 0.34;
    if (InRounded(x, y + 8, cx, cy, hw, hh, 28)) c = Over(c, {0, 0, 0, 0.25});
    if (InRounded(x, y, cx, cy, hw, hh, 28)) {
        c = kCream;
        if (y < cy - hh + hh * 0.35) c = {0.86, 0.36, 0.30, 1};  // the page's red top
        double gx = (x - (cx - hw)) / (2 * hw), gy = (y - (cy - hh + hh * 0.45)) / (2 * hh * 0.75);
        if (gy >= 0 && gy < 1) {
            int col = static_cast<int>(gx * 5), row = static_cast<int>(gy * 4);
            double fx = gx * 5 - col, fy = gy * 4 - row;
            if (fx > 0.14 && fx < 0.86 && fy > 0.14 && fy < 0.86)
                c = (row == 2 && col == 3) ? kGold : Rgba{0.80, 0.80, 0.88, 1};
        }
        for (double ring : {cx - hw * 0.5, cx + hw * 0.5})
            if (std::hypot(x - ring, y - (cy - hh + 10)) < 14) c = kInk;
    }
    return c;
}

// A mosaic of coloured tiles, a few of them forming a word's path.
Rgba PacksPoster(double x, double y, double w, double h) {
    Rgba c = Mix(kTeal, kNight, y / h);
    const double tile = std::min(w, h) / 6.5;
    double ox = x / tile + 0.25 * std::sin(y / h * 3), oy = y / tile;
    int col = static_cast<int>(std::floor(ox)), row = static_cast<int>(std::floor(oy));
    double fx = ox - col, fy = oy - row;
    if (fx > 0.1 && fx < 0.9 && fy > 0.1 && fy < 0.9) {
        unsigned hsh = static_cast<unsigned>(col * 73856093u) ^ static_cast<unsigned>(row * 19349663u);
        const Rgba palette[4] = {kViolet, kTeal, {0.62, 0.36, 0.78, 1}, {0.30, 0.42, 0.78, 1}};
        Rgba t = palette[hsh % 4];
        t = Mix(t, kCream, 0.18);
        if ((row + col) % 5 == 0) t = kGold;
        c = Over(c, {t.r, t.g, t.b, 0.9});
    }
    return c;
}

// A heap of coins on a violet ground.
Rgba CoinsPoster(double x, double y, double w, double h) {
    Rgba c = Mix(kViolet, kNight, y / h);
    const double r = w * 0.11;
    const double coins[][2] = {{0.5, 0.30}, {0.36, 0.42}, {0.64, 0.42}, {0.22, 0.54}, {0.5, 0.54}, {0.78, 0.54}};
    for (const auto& p : coins) {
        double cx = p[0] * w, cy = p[1] * h;
        double d = std::hypot(x - cx, (y - cy) * 1.25);
        if (d < r + 6) c = Over(c, {0, 0, 0, 0.25});
        if (d < r) c = {0.86, 0.58, 0.12, 1};
        if (d < r * 0.82) c = kGold;
        if (std::abs(d - r * 0.62) < 3) c = {0.86, 0.58, 0.12, 1};
    }
    return c;
}

// A banner: a strip with the poster's motif at its left, the rest left plain for the caption.
Painter Banner(Painter motif, Rgba ground) {
    return [motif, ground](double x, double y, double, double h) {
        Rgba c = Mix(ground, kNight, 0.35 + 0.4 * y / h);
        if (x < h * 1.2) c = motif(x / (h * 1.2) * 300, y / h * 400, 300, 400);
        if (std::abs(y - 2) < 2) c = kGold;  // a gold edge along the top
        return c;
    };
}

bool Write(const std::filesystem::path& file, int w, int h, const Painter& paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const int k = 4;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            double r = 0, g = 0, b = 0;
            for (int sy = 0; sy < k; ++sy)
                for (int sx = 0; sx < k; ++sx) {
                    Rgba c = paint(px + (sx + 0.5) / k, py + (sy + 0.5) / k, w, h);
                    r += c.r, g += c.g, b += c.b;
                }
            auto* p = static_cast<uint8_t*>(s->pixels) + py * s->pitch + px * 4;
            auto channel = [&](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v / (k * k), 0.0, 1.0) * 255)); };
            p[0] = channel(r), p[1] = channel(g), p[2] = channel(b), p[3] = 255;
        }
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) std::fprintf(stderr, "brenvik_ad_creatives: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: brenvik_ad_creatives --out DIR\n");
        return 2;
    }
    std::filesystem::create_directories(out);
    struct Creative {
        const char* file;
        const char* kind;
        int w, h;
        Painter paint;
        const char* caption;
        const char* url;
        int weight;
    };
    const Creative creatives[] = {
        {"daily_banner.png", "banner", 1080, 160, Banner(DailyPoster, kViolet), "Daily puzzle every day",
         "https://brenvik.example/daily", 2},
        {"packs_banner.png", "banner", 1080, 160, Banner(PacksPoster, kTeal), "New themed packs to play",
         "https://brenvik.example/packs", 1},
        {"daily_poster.png", "interstitial", 600, 800, DailyPoster, "A new puzzle waits every day",
         "https://brenvik.example/daily", 2},
        {"packs_poster.png", "interstitial", 600, 800, PacksPoster, "Themed packs: animals, colours and more",
         "https://brenvik.example/packs", 1},
        {"coins_poster.png", "reward", 600, 800, CoinsPoster, "Thanks for watching: coins for your hints",
         "https://brenvik.example/", 1},
    };
    std::ofstream index(out / "creatives.json");
    index << "{\"creatives\": [\n";
    bool first = true;
    for (const Creative& c : creatives) {
        if (!Write(out / c.file, c.w, c.h, c.paint)) return 1;
        index << (first ? "  " : ",\n  ") << "{\"kind\": \"" << c.kind << "\", \"picture\": \"" << c.file
              << "\", \"caption\": \"" << c.caption << "\", \"url\": \"" << c.url << "\", \"weight\": " << c.weight
              << "}";
        first = false;
    }
    index << "\n]}\n";
    return index ? 0 : 1;
}
