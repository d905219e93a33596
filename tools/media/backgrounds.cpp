// brenvik_backgrounds: paints the background pictures of the catalogue and of the special
// packs at full phone resolution.
//
//   brenvik_backgrounds --assets DIR [--plan FILE] [--size WxH] [--only TEXT]
//
// Reads DIR/catalogue.json (every pack and category "background" it names) and
// DIR/themed/packs.json (one picture in each pack folder). Each picture is a scene of layered
// shapes in the pack's colour, in the style the plan gives the pack ("hills", "peaks",
// "dunes", "waves", "trees", "stars", "snow", "bubbles", "ribbons", "sun"): a sky gradient,
// a light, and two to four layers of land, sea or sky shapes, drawn with smooth edges. Colours
// are worked out in floating point and quantised with an ordered dither, so gradients do not
// band; the dither repeats every 8 pixels, which keeps the PNG files small. Categories of a
// pack take its colour turned a little along the hue circle and their own arrangement.
// The same inputs give the same files. --only paints just the files whose path contains TEXT.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "content/progress.h"
#include "content/word_lists.h"
#include "platform/json_reader.h"

namespace fs = std::filesystem;
using namespace brenvik;

namespace {

// Output levels per channel. The dither hides the steps between them at any level count; fewer
// levels make the dither pattern repeat more and the files much smaller.
int kLevels = 63;

struct Rgb {
    double r, g, b;  // 0..1
};

Rgb FromHex(const std::string& hex) {
    unsigned v = 0xFFFFFF;
    if (hex.size() == 7 && hex[0] == '#') v = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Rotates a colour around the grey axis by deg degrees.
Rgb TurnHue(Rgb c, double deg) {
    double a = deg * M_PI / 180.0, cs = std::cos(a), sn = std::sin(a), k = 1.0 / 3.0;
    double sq = std::sqrt(k);
    auto m = [&](double x, double y, double z) {
        return x * (cs + (1 - cs) * k) + y * (k * (1 - cs) - sq * sn) + z * (k * (1 - cs) + sq * sn);
    };
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return {clamp(m(c.r, c.g, c.b)), clamp(m(c.g, c.b, c.r)), clamp(m(c.b, c.r, c.g))};
}

double Smooth(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A picture in floating point; coordinates are in units of the width (x 0..1, y 0..h/w).
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}
    int w() const { return w_; }
    int h() const { return h_; }
    double aspect() const { return static_cast<double>(h_) / w_; }

    // Vertical gradient through colour stops at fractions of the height.
    void Sky(const std::vector<std::pair<double, Rgb>>& stops) {
        for (int y = 0; y < h_; ++y) {
            double t = (y + 0.5) / h_;
            Rgb c = stops.front().second;
            for (size_t i = 1; i < stops.size(); ++i)
                if (t >= stops[i - 1].first)
                    c = Mix(stops[i - 1].second, stops[i].second,
                            Smooth(stops[i - 1].first, stops[i].first, t));
            for (int x = 0; x < w_; ++x) At(x, y) = c;
        }
    }
    // A soft light: colour added around (cx, cy), fading out over radius r.
    void Glow(double cx, double cy, double r, Rgb c, double strength) {
        Each(cx - r, cy - r, cx + r, cy + r, [&](double x, double y, Rgb& p) {
            double d = std::hypot(x - cx, y - cy) / r;
            double a = strength * std::pow(std::max(0.0, 1 - d), 2.2);
            p = Mix(p, c, std::min(1.0, a));
        });
    }
    // A filled disc with an anti-aliased edge.
    void Disc(double cx, double cy, double r, Rgb c, double alpha) {
        double px = 1.0 / w_;
        Each(cx - r - px, cy - r - px, cx + r + px, cy + r + px, [&](double x, double y, Rgb& p) {
            double cover = std::clamp((r - std::hypot(x - cx, y - cy)) / px + 0.5, 0.0, 1.0);
            p = Mix(p, c, alpha * cover);
        });
    }
    // A ring (bubble outline).
    void Ring(double cx, double cy, double r, double width, Rgb c, double alpha) {
        double px = 1.0 / w_;
        Each(cx - r - width, cy - r - width, cx + r + width, cy + r + width,
             [&](double x, double y, Rgb& p) {
                 double d = std::abs(std::hypot(x - cx, y - cy) - r);
                 double cover = std::clamp((width / 2 - d) / px + 0.5, 0.0, 1.0);
                 p = Mix(p, c, alpha * cover);
             });
    }
    // Land below the curve top(x), edge anti-aliased, filled with a gradient from c at the
    // curve's mean height to deep at depth below it. The fill depends on the row only, so a
    // row of one layer dithers to a pattern that repeats every 8 pixels.
    template <typename F>
    void Layer(F top, Rgb c, Rgb deep, double depth) {
        double px = 1.0 / w_, mean = 0;
        for (int i = 0; i < 16; ++i) mean += top((i + 0.5) / 16) / 16;
        std::vector<Rgb> rows(h_);
        for (int yi = 0; yi < h_; ++yi) rows[yi] = Mix(c, deep, Smooth(mean, mean + depth, (yi + 0.5) / w_));
        for (int xi = 0; xi < w_; ++xi) {
            double x = (xi + 0.5) / w_;
            double t = top(x);
            int y0 = std::max(0, static_cast<int>(std::floor((t - px) * w_)));
            for (int yi = y0; yi < h_; ++yi) {
                double y = (yi + 0.5) / w_;
                double cover = std::clamp((y - t) / px + 0.5, 0.0, 1.0);
                if (cover <= 0) continue;
                At(xi, yi) = cover >= 1 ? rows[yi] : Mix(At(xi, yi), rows[yi], cover);
            }
        }
    }
    // A band of light between two curves, fading at both edges (aurora, light rays).
    template <typename F>
    void Band(F centre, double halfWidth, Rgb c, double alpha) {
        for (int yi = 0; yi < h_; ++yi)
            for (int xi = 0; xi < w_; ++xi) {
                double x = (xi + 0.5) / w_, y = (yi + 0.5) / w_;
                double d = std::abs(y - centre(x)) / halfWidth;
                if (d >= 1) continue;
                At(xi, yi) = Mix(At(xi, yi), c, alpha * std::pow(1 - d, 2));
            }
    }
    // An upright triangle (a fir tree) with its tip at (x, y).
    void Tree(double x, double y, double height, Rgb c) {
        double half = height * 0.28, px = 1.0 / w_;
        Each(x - half - px, y, x + half + px, y + height, [&](double u, double v, Rgb& p) {
            double across = half * (v - y) / height;
            double cover = std::clamp((across - std::abs(u - x)) / px + 0.5, 0.0, 1.0);
            p = Mix(p, c, cover);
        });
    }

    // Quantises each channel to kLevels steps with an 8x8 ordered dither and writes a PNG
    // with a palette: the 256 most used colours, every other colour (a few edge pixels) drawn
    // with the nearest of them. A palette picture is a third of the size of an RGB one.
    bool Save(const fs::path& file) const {
        static const int bayer[8][8] = {
            {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
            {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
            {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
            {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
        std::vector<uint32_t> packed(px_.size());
        std::map<uint32_t, size_t> counts;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Rgb& c = px_[static_cast<size_t>(y) * w_ + x];
                double d = (bayer[y & 7][x & 7] + 0.5) / 64.0;
                uint32_t v = 0;
                for (double ch : {c.r, c.g, c.b}) {
                    int level = std::clamp(static_cast<int>(std::floor(ch * kLevels + d)), 0, kLevels);
                    v = (v << 8) | static_cast<uint32_t>(level * 255 / kLevels);
                }
                packed[static_cast<size_t>(y) * w_ + x] = v;
                ++counts[v];
            }
        std::vector<std::pair<size_t, uint32_t>> byUse;
        for (auto [v, n] : counts) byUse.emplace_back(n, v);
        std::sort(byUse.begin(), byUse.end(), std::greater<>());
        if (byUse.size() > 256) byUse.resize(256);
        std::map<uint32_t, uint8_t> index;
        std::vector<SDL_Color> palette;
        for (auto [n, v] : byUse) {
            index[v] = static_cast<uint8_t>(palette.size());
            palette.push_back({static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8),
                               static_cast<Uint8>(v), 255});
        }
        auto nearest = [&](uint32_t v) {
            auto it = index.find(v);
            if (it != index.end()) return it->second;
            int r = v >> 16, g = (v >> 8) & 255, b = v & 255, best = 0;
            long bestD = -1;
            for (size_t i = 0; i < palette.size(); ++i) {
                long dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
                long dd = dr * dr * 3 + dg * dg * 4 + db * db * 2;
                if (bestD < 0 || dd < bestD) bestD = dd, best = static_cast<int>(i);
            }
            index[v] = static_cast<uint8_t>(best);
            return static_cast<uint8_t>(best);
        };
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 8, SDL_PIXELFORMAT_INDEX8);
        if (!s) return false;
        SDL_SetPaletteColors(s->format->palette, palette.data(), 0, static_cast<int>(palette.size()));
        auto* out = static_cast<uint8_t*>(s->pixels);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) out[y * s->pitch + x] = nearest(packed[static_cast<size_t>(y) * w_ + x]);
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

private:
    Rgb& At(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
    template <typename F>
    void Each(double x0, double y0, double x1, double y1, F f) {
        int xa = std::max(0, static_cast<int>(std::floor(x0 * w_)));
        int xb = std::min(w_ - 1, static_cast<int>(std::ceil(x1 * w_)));
        int ya = std::max(0, static_cast<int>(std::floor(y0 * w_)));
        int yb = std::min(h_ - 1, static_cast<int>(std::ceil(y1 * w_)));
        for (int y = ya; y <= yb; ++y)
            for (int x = xa; x <= xb; ++x) f((x + 0.5) / w_, (y + 0.5) / w_, At(x, y));
    }

    int w_, h_;
    std::vector<Rgb> px_;
};

struct Scene {
    std::string style;
    Rgb base;
    unsigned seed;
};

// A rolling curve: a few sines of random phase.
struct Wave {
    double level, amp, f1, f2, p1, p2;
    double operator()(double x) const {
        return level + amp * (0.6 * std::sin(f1 * x + p1) + 0.4 * std::sin(f2 * x + p2));
    }
};

// Jagged ridge line by midpoint displacement, sampled across the width.
struct Ridge {
    std::vector<double> ys;
    Ridge(double level, double rough, std::mt19937& rng) : ys(65, level) {
        std::uniform_real_distribution<double> u(-1, 1);
        for (int step = 32; step >= 1; step /= 2) {
            for (int i = step; i < 65; i += 2 * step)
                ys[i] = (ys[i - step] + ys[std::min(64, i + step)]) / 2 + u(rng) * rough * step / 32;
        }
    }
    double operator()(double x) const {
        double f = std::clamp(x, 0.0, 1.0) * 64;
        int i = std::min(63, static_cast<int>(f));
        return ys[i] + (ys[i + 1] - ys[i]) * (f - i);
    }
};

void Paint(Canvas& cv, const Scene& sc) {
    std::mt19937 rng(sc.seed);
    std::uniform_real_distribution<double> u(0, 1);
    const double H = cv.aspect();
    const Rgb white{1, 1, 1}, night{0.03, 0.04, 0.12};
    Rgb c = sc.base;
    bool dark = sc.style == "stars" || sc.style == "ribbons";
    Rgb skyTop = dark ? Mix(c, night, 0.8) : Mix(c, white, 0.55);
    Rgb skyLow = dark ? Mix(c, night, 0.45) : Mix(c, white, 0.85);
    if (sc.style == "bubbles") {
        skyTop = Mix(c, white, 0.45);
        skyLow = Mix(c, night, 0.55);
    }
    cv.Sky({{0, skyTop}, {0.62, skyLow}, {1, skyLow}});
    auto wave = [&](double level, double amp) {
        return Wave{level, amp, 4 + 6 * u(rng), 9 + 9 * u(rng), 6.28 * u(rng), 6.28 * u(rng)};
    };
    auto land = [&](int i, int n) {  // far layers pale, near layers deep
        double t = (i + 1.0) / n;
        return Mix(Mix(c, skyLow, 0.55), Mix(c, night, 0.35), t);
    };
    double sunX = 0.2 + 0.6 * u(rng), sunY = H * (0.18 + 0.2 * u(rng));
    if (sc.style == "stars" || sc.style == "ribbons") {
        for (int i = 0; i < 260; ++i) {
            double x = u(rng), y = H * 0.75 * u(rng) * u(rng) + H * 0.02;
            double r = 0.0012 + 0.0035 * u(rng) * u(rng);
            cv.Disc(x, y, r, white, 0.35 + 0.6 * u(rng));
        }
        if (sc.style == "ribbons") {
            for (int k = 0; k < 3; ++k) {
                Wave wv = wave(H * (0.2 + 0.12 * k), 0.05);
                cv.Band(wv, 0.05 + 0.03 * u(rng), Mix(TurnHue(c, 40.0 * k), white, 0.35), 0.55);
            }
        } else {
            cv.Glow(sunX, sunY, 0.22, Mix(c, white, 0.6), 0.35);
            cv.Disc(sunX, sunY, 0.07, Mix(white, c, 0.12), 1);
        }
        for (int i = 0; i < 2; ++i) cv.Layer(wave(H * (0.8 + 0.08 * i), 0.02), land(i + 1, 3), night, 0.5);
        return;
    }
    if (sc.style == "bubbles") {
        for (int k = 0; k < 3; ++k) {
            double x0 = u(rng);
            cv.Band([&](double x) { return (x - x0) * 3.0 * H; }, 0.03, Mix(c, white, 0.7), 0.15);
        }
        for (int i = 0; i < 40; ++i)
            cv.Ring(u(rng), H * u(rng), 0.008 + 0.03 * u(rng) * u(rng), 0.004, Mix(c, white, 0.8), 0.5);
        cv.Layer(wave(H * 0.86, 0.03), Mix(c, night, 0.45), night, 0.4);
        cv.Layer(Ridge(H * 0.93, 0.06, rng), Mix(TurnHue(c, 60), night, 0.35), night, 0.3);
        return;
    }
    // Daylight scenes: a sun (or pale winter sun) and its glow.
    Rgb sun = sc.style == "snow" ? white : Mix(Rgb{1, 0.93, 0.7}, c, 0.15);
    cv.Glow(sunX, sunY, 0.24, Mix(sun, white, 0.3), 0.5);
    cv.Disc(sunX, sunY, sc.style == "sun" ? 0.12 : 0.08, sun, 0.95);
    if (sc.style == "sun" || sc.style == "dunes")
        for (int i = 0; i < 4; ++i) {
            double y = H * (0.1 + 0.35 * u(rng)), x = u(rng);
            for (int k = 0; k < 5; ++k)
                cv.Disc(x + 0.06 * k, y + 0.01 * std::sin(k), 0.035 + 0.02 * u(rng), white, 0.5);
        }
    if (sc.style == "hills" || sc.style == "trees" || sc.style == "sun" || sc.style == "snow") {
        int n = 4;
        for (int i = 0; i < n; ++i) {
            Wave wv = wave(H * (0.58 + 0.09 * i), 0.03 + 0.015 * i);
            Rgb col = sc.style == "snow" ? Mix(white, c, 0.15 + 0.12 * i) : land(i, n);
            cv.Layer(wv, col, Mix(col, night, 0.25), 0.4);
            if (sc.style == "trees" && i >= 1) {
                int trees = 10 + 6 * i;
                for (int k = 0; k < trees; ++k) {
                    double x = u(rng), hgt = 0.05 + 0.035 * i + 0.03 * u(rng);
                    cv.Tree(x, wv(x) - hgt * 0.85, hgt, Mix(col, night, 0.3));
                }
            }
        }
        if (sc.style == "snow")
            for (int i = 0; i < 160; ++i) cv.Disc(u(rng), H * u(rng), 0.002 + 0.004 * u(rng), white, 0.7);
        return;
    }
    if (sc.style == "peaks") {
        for (int i = 0; i < 3; ++i) {
            Ridge r(H * (0.5 + 0.12 * i), 0.22 - 0.05 * i, rng);
            Rgb col = land(i, 3);
            cv.Layer(r, col, Mix(col, night, 0.3), 0.6);
            if (i == 0)  // snow on the far peaks
                cv.Layer([&](double x) { return r(x); }, Mix(white, col, 0.25),
                         col, 0.05);
        }
        cv.Layer(wave(H * 0.9, 0.015), land(3, 3), night, 0.3);
        return;
    }
    if (sc.style == "dunes") {
        for (int i = 0; i < 4; ++i) {
            Wave wv = wave(H * (0.6 + 0.1 * i), 0.035);
            Rgb col = Mix(Mix(c, Rgb{1, 0.85, 0.6}, 0.4), night, 0.08 + 0.12 * i);
            cv.Layer(wv, Mix(col, white, 0.2), col, 0.12);
        }
        return;
    }
    // waves: a sea horizon and rolling swell, with far land
    cv.Layer(Ridge(H * 0.5, 0.05, rng), Mix(c, skyLow, 0.4), Mix(c, skyLow, 0.2), 0.1);
    for (int i = 0; i < 5; ++i) {
        Wave wv = wave(H * (0.55 + 0.09 * i), 0.008 + 0.006 * i);
        Rgb col = Mix(Mix(c, white, 0.25), night, 0.08 + 0.1 * i);
        cv.Layer(wv, Mix(col, white, 0.15), col, 0.08);
    }
}

struct Job {
    std::string rel;
    Scene scene;
};

}  // namespace

int main(int argc, char** argv) {
    fs::path assets, planFile;
    std::string only;
    int w = 1080, h = 1920;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--assets") assets = argv[i + 1];
        else if (a == "--plan") planFile = argv[i + 1];
        else if (a == "--only") only = argv[i + 1];
        else if (a == "--levels") kLevels = std::clamp(std::atoi(argv[i + 1]), 2, 255);
        else if (a == "--size") std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    }
    if (assets.empty() || w < 8 || h < 8) {
        std::fprintf(stderr, "usage: brenvik_backgrounds --assets DIR [--plan F] [--size WxH] [--only TEXT]\n");
        return 2;
    }
    auto readJson = [](const fs::path& file) -> std::optional<Json> {
        std::string text, error;
        if (!ReadTextFile(file, text, &error)) return std::nullopt;
        return JsonReader::Parse(text, &error);
    };
    auto cat = readJson(assets / "catalogue.json");
    if (!cat) {
        std::fprintf(stderr, "brenvik_backgrounds: cannot read catalogue.json\n");
        return 1;
    }
    std::map<std::string, std::string> styles;  // pack name -> style
    if (!planFile.empty()) {
        auto plan = readJson(planFile);
        if (!plan) {
            std::fprintf(stderr, "brenvik_backgrounds: cannot read %s\n", planFile.c_str());
            return 1;
        }
        for (const Json& p : JsonReader::Arr(*plan, "packs"))
            styles[JsonReader::Str(p, "packName")] = JsonReader::Str(p, "style");
    }
    std::vector<Job> jobs;
    unsigned seed = 1;
    for (const Json& pack : JsonReader::Arr(*cat, "packs")) {
        Rgb colour = FromHex(JsonReader::Str(pack, "color"));
        std::string style = styles.count(JsonReader::Str(pack, "packName"))
                                ? styles[JsonReader::Str(pack, "packName")]
                                : "hills";
        jobs.push_back({JsonReader::Str(pack, "background"), {style, colour, seed++}});
        int k = 0;
        for (const Json& category : JsonReader::Arr(pack, "categories"))
            jobs.push_back({JsonReader::Str(category, "background"),
                            {style, TurnHue(colour, 8.0 * ++k), seed++}});
    }
    if (auto special = readJson(assets / "themed" / "packs.json"))
        for (const Json& p : JsonReader::Arr(*special, "packs"))
            jobs.push_back({"themed/" + JsonReader::Str(p, "folder") + "/" +
                                JsonReader::Str(p, "picture"),
                            {JsonReader::Str(p, "style"), FromHex(JsonReader::Str(p, "color")),
                             seed++}});
    std::erase_if(jobs, [&](const Job& j) {
        return j.rel.empty() || j.rel.find("..") != std::string::npos ||
               (!only.empty() && j.rel.find(only) == std::string::npos);
    });
    Progress progress("pictures", static_cast<long>(jobs.size()));
    long done = 0;
    for (const Job& job : jobs) {
        Canvas cv(w, h);
        Paint(cv, job.scene);
        if (!cv.Save(assets / job.rel)) {
            std::fprintf(stderr, "brenvik_backgrounds: cannot write %s: %s\n", job.rel.c_str(),
                         SDL_GetError());
            return 1;
        }
        progress.Update(++done, job.rel);
    }
    progress.Done();
    return 0;
}
