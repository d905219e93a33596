// brenvik_backgrounds: paints the catalogue's background pictures from the pack colours.
//
//   brenvik_backgrounds --assets DIR [--size WxH]
//
// Reads DIR/catalogue.json and writes every pack and category "background" it names (PNG,
// portrait, 270x480 by default): a vertical gradient of the pack colour with a few soft
// discs. Categories of a pack take the pack colour turned slightly further along the hue
// circle each, so a pack's pictures belong together. The same catalogue gives the same files.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/json_reader.h"

namespace fs = std::filesystem;
using namespace brenvik;

namespace {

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

bool Paint(const fs::path& file, Rgb base, int w, int h, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    Rgb top = Mix(base, {1, 1, 1}, 0.35), bottom = Mix(base, {0, 0, 0.08}, 0.55);
    std::mt19937 rng(seed);
    struct Disc {
        double x, y, r, a;
    };
    std::vector<Disc> discs;
    for (int i = 0; i < 5; ++i)
        discs.push_back({static_cast<double>(rng() % w), static_cast<double>(rng() % h),
                         30.0 + rng() % 70, 0.05 + (rng() % 60) / 1000.0});
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        Rgb row = Mix(top, bottom, static_cast<double>(y) / (h - 1));
        for (int x = 0; x < w; ++x) {
            Rgb c = row;
            for (const Disc& d : discs) {
                double dist = std::hypot(x - d.x, y - d.y);
                if (dist < d.r) c = Mix(c, {1, 1, 1}, d.a * (1.0 - dist / d.r));
            }
            // Quantised a little so the PNG stays small; the steps are too fine to see.
            uint8_t* p = px + y * s->pitch + x * 3;
            p[0] = static_cast<uint8_t>(std::lround(c.r * 63) * 255 / 63);
            p[1] = static_cast<uint8_t>(std::lround(c.g * 63) * 255 / 63);
            p[2] = static_cast<uint8_t>(std::lround(c.b * 63) * 255 / 63);
        }
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets;
    int w = 270, h = 480;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--assets") assets = argv[i + 1];
        else if (a == "--size") std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    }
    if (assets.empty() || w < 8 || h < 8) {
        std::fprintf(stderr, "usage: brenvik_backgrounds --assets DIR [--size WxH]\n");
        return 2;
    }
    std::ifstream in(assets / "catalogue.json");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto cat = JsonReader::Parse(ss.str(), &error);
    if (!cat) {
        std::fprintf(stderr, "brenvik_backgrounds: catalogue.json: %s\n", error.c_str());
        return 1;
    }
    int written = 0;
    unsigned seed = 1;
    for (const Json& pack : JsonReader::Arr(*cat, "packs")) {
        Rgb colour = FromHex(JsonReader::Str(pack, "color"));
        auto paint = [&](const std::string& rel, Rgb c) {
            if (rel.empty() || rel.find("..") != std::string::npos) return true;
            if (!Paint(assets / rel, c, w, h, seed++)) {
                std::fprintf(stderr, "brenvik_backgrounds: cannot write %s: %s\n", rel.c_str(),
                             SDL_GetError());
                return false;
            }
            ++written;
            return true;
        };
        if (!paint(JsonReader::Str(pack, "background"), colour)) return 1;
        int k = 0;
        for (const Json& category : JsonReader::Arr(pack, "categories"))
            if (!paint(JsonReader::Str(category, "background"), TurnHue(colour, 8.0 * ++k)))
                return 1;
    }
    std::printf("wrote %d pictures\n", written);
    return 0;
}
