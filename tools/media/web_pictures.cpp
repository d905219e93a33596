// brenvik_web_pictures: the page-sized copy of the game's pictures for the browser build.
//
//   brenvik_web_pictures --in assets/images --out DIR [--width N] [--quality Q]
//
// The desktop pictures are painted at the reference canvas's 1080x1920 with an ordered dither,
// which deflate barely packs; a phone's browser shows them on a canvas of about 400 CSS pixels.
// Each picture wider than N (default 720: a phone's width at twice its CSS density) is scaled
// down to N, keeping its shape, with a filter that averages the dither away. Opaque pictures
// are then written as JPEG of quality Q (default 75, which keeps the page's whole download
// within 7 MB), which keeps smooth gradients small;
// pictures with transparent parts stay PNG. Every copy keeps its file's name: the game asks for
// "images/NAME.png" in both builds, and its picture loader tells the formats apart by their
// content, not their names. A copy newer than its source is left as it is, unless the copies
// were made with another width or quality (the folder's .settings file says which).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/picture_scale.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path in, out;
    int width = 720;
    int quality = 75;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--in") o.in = v;
        else if (k == "--out") o.out = v;
        else if (k == "--width") o.width = std::atoi(v.c_str());
        else if (k == "--quality") o.quality = std::atoi(v.c_str());
        else return false;
    }
    if (argc % 2 == 0) return false;
    return !o.in.empty() && !o.out.empty() && o.width > 0 && o.quality > 0 && o.quality <= 100;
}

bool HasTransparency(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return true;
    }
    return false;
}

bool Convert(const fs::path& from, const fs::path& to, const Options& o) {
    SDL_Surface* loaded = IMG_Load(from.string().c_str());
    if (!loaded) {
        std::fprintf(stderr, "brenvik_web_pictures: cannot read %s: %s\n", from.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    SDL_Surface* out = rgba;
    if (rgba->w > o.width) {
        const int h = std::max(1, static_cast<int>(static_cast<long long>(rgba->h) * o.width / rgba->w));
        out = brenvik::ShrinkByArea(rgba, o.width, h);
        SDL_FreeSurface(rgba);
        if (!out) return false;
    }
    const fs::path temp = fs::path(to.string() + ".part");
    const bool ok = HasTransparency(out) ? IMG_SavePNG(out, temp.c_str()) == 0
                                         : IMG_SaveJPG(out, temp.c_str(), o.quality) == 0;
    SDL_FreeSurface(out);
    std::error_code ec;
    if (ok) fs::rename(temp, to, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "brenvik_web_pictures: cannot write %s: %s\n", to.c_str(),
                     ok ? ec.message().c_str() : IMG_GetError());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: brenvik_web_pictures --in DIR --out DIR [--width N] [--quality 1-100]\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        std::fprintf(stderr, "brenvik_web_pictures: cannot make %s: %s\n", o.out.c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<fs::path> sources;
    for (const auto& e : fs::directory_iterator(o.in, ec))
        if (e.is_regular_file() && e.path().extension() == ".png") sources.push_back(e.path());
    if (ec || sources.empty()) {
        std::fprintf(stderr, "brenvik_web_pictures: no pictures in %s\n", o.in.c_str());
        return 1;
    }
    std::sort(sources.begin(), sources.end());
    const fs::path settingsFile = o.out / ".settings";
    const std::string settings = std::to_string(o.width) + " " + std::to_string(o.quality) + "\n";
    std::string madeWith;
    std::getline(std::ifstream(settingsFile), madeWith);
    const bool sameSettings = madeWith + "\n" == settings;
    // Copies whose source went away would be packed for nothing.
    for (const auto& e : fs::directory_iterator(o.out, ec))
        if (e.path() != settingsFile && !fs::exists(o.in / e.path().filename())) fs::remove(e.path(), ec);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    int made = 0, failed = 0;
    for (const auto& from : sources) {
        const fs::path to = o.out / from.filename();
        if (sameSettings && fs::exists(to) && fs::last_write_time(to) >= fs::last_write_time(from)) continue;
        if (Convert(from, to, o)) ++made;
        else ++failed;
    }
    IMG_Quit();
    if (!failed) std::ofstream(settingsFile) << settings;
    std::fprintf(stderr, "brenvik_web_pictures: %d made, %zu up to date, %d failed\n", made,
                 sources.size() - made - failed, failed);
    return failed ? 1 : 0;
}
