#include "platform/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/log.h"
#include "platform/texture.h"

namespace brenvik {

namespace {
constexpr int kAtlasStart = 256;
// The first atlas of a face: room for a few dozen glyphs of its size, at most kAtlasStart on a
// side. A face of a few pixels (the first frame of a zoom) then costs kilobytes, not the quarter
// megabyte (twice, with the renderer's copy) of a full-size start.
int AtlasStartSide(int pixelSize) {
    int side = 32;
    while (side < pixelSize * 8 && side < kAtlasStart) side *= 2;
    return side;
}
constexpr int kAtlasMax = 4096;

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("font library failed to start: ") + TTF_GetError());
        return false;
    }
    return true;
}

SDL_Surface* NewAtlasSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // White with zero alpha, so filtering at glyph edges never darkens the colour.
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch because a surface may pad each row beyond w * 4 bytes.
        auto* row = static_cast<std::uint32_t*>(
            static_cast<void*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch));
        std::fill(row, row + w, SDL_MapRGBA(s->format, 255, 255, 255, 0));
    }
    return s;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}
}  // namespace

// ---- FontFace ----

FontFace::FontFace(std::string file, int pixelSize, TTF_Font* font, SharedFontFile* shared)
    : file_(std::move(file)), pixelSize_(pixelSize), font_(font), shared_(shared) {
    TTF_Font* f = Ttf();
    ascent_ = static_cast<float>(TTF_FontAscent(f));
    descent_ = static_cast<float>(-TTF_FontDescent(f));
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(f));
}

FontFace::~FontFace() {
    if (!shared_ && font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

TTF_Font* FontFace::Ttf() {
    if (shared_ && shared_->size != pixelSize_) {
        if (TTF_SetFontSize(font_, pixelSize_) != 0)
            Log::Warning("cannot set font " + file_ + " to " + std::to_string(pixelSize_) + " px: " + TTF_GetError());
        shared_->size = pixelSize_;
    }
    return font_;
}

float FontFace::Advance(char32_t ch) {
    if (auto it = advances_.find(ch); it != advances_.end()) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(Ttf(), static_cast<Uint32>(ch), &minx, &maxx, &miny, &maxy, &adv) != 0)
        adv = 0;
    advances_[ch] = static_cast<float>(adv);
    return static_cast<float>(adv);
}

float FontFace::Kerning(char32_t previous, char32_t ch) {
    if (!previous) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(Ttf(), static_cast<Uint32>(previous),
                                                             static_cast<Uint32>(ch)));
}

const Glyph& FontFace::GetGlyph(char32_t ch) {
    if (auto it = glyphs_.find(ch); it != glyphs_.end()) return it->second;
    Glyph g;
    g.advance = Advance(ch);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    bool known =
        TTF_GlyphMetrics32(Ttf(), static_cast<Uint32>(ch), &minx, &maxx, &miny, &maxy, &adv) == 0;
    SDL_Surface* raw = nullptr;
    if (known && ch > U' ' && ch != 0x7F && ch != 0xA0)
        raw = TTF_RenderGlyph32_Blended(Ttf(), static_cast<Uint32>(ch),
                                        SDL_Color{255, 255, 255, 255});
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (s) {
        // The rendered surface starts at the ascent line and at pen + min(0, minx); crop it
        // to the pixels that show.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x)
                if (row[x * 4 + 3]) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
        if (x1 >= 0) {
            int w = x1 - x0 + 1, h = y1 - y0 + 1;
            int ax = 0, ay = 0;
            bool placed = false;
            while (!(placed = Pack(w, h, ax, ay))) {
                if (atlas_ && atlas_->width() >= kAtlasMax) break;
                Grow();
            }
            // A full atlas leaves the glyph blank rather than drawing it over another one.
            if (placed && atlas_ && ax + w <= atlas_->width() && ay + h <= atlas_->height()) {
                SDL_Surface* dst = atlas_->surface();
                const int alpha = atlas_->ChannelBytes()[3];
                for (int y = 0; y < h; ++y) {
                    const auto* src =
                        static_cast<const std::uint8_t*>(s->pixels) + (y0 + y) * s->pitch + x0 * 4;
                    auto* out =
                        static_cast<std::uint8_t*>(dst->pixels) + (ay + y) * dst->pitch + ax * 4;
                    for (int x = 0; x < w; ++x) {
                        out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = out[x * 4 + 3] = 255;
                        out[x * 4 + alpha] = src[x * 4 + 3];
                    }
                }
                atlas_->MarkModified();
                g.blank = false;
                g.left = static_cast<float>(std::min(0, minx) + x0);
                g.top = ascent_ - static_cast<float>(y0);
                g.width = w;
                g.height = h;
                float aw = static_cast<float>(atlas_->width()),
                      ah = static_cast<float>(atlas_->height());
                g.uv = {ax / aw, ay / ah, w / aw, h / ah};
            } else {
                Log::Warning("glyph atlas full for " + file_);
            }
        }
        SDL_FreeSurface(s);
    }
    return glyphs_.emplace(ch, g).first->second;
}

bool FontFace::Pack(int w, int h, int& x, int& y) {
    if (!atlas_) {
        const int side = AtlasStartSide(pixelSize_);
        atlas_ = std::make_unique<Texture>(NewAtlasSurface(side, side), true);
        shelfX_ = shelfY_ = 1;
        shelfHeight_ = 0;
    }
    const int pad = 1;
    int aw = atlas_->width(), ah = atlas_->height();
    if (shelfX_ + w + pad > aw) {
        shelfY_ += shelfHeight_ + pad;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (w + 2 > aw || shelfY_ + h + pad > ah) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + pad;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void FontFace::Grow() {
    int ow = atlas_->width(), oh = atlas_->height();
    int nw = std::min(ow * 2, kAtlasMax), nh = std::min(oh * 2, kAtlasMax);
    SDL_Surface* bigger = NewAtlasSurface(nw, nh);
    SDL_Surface* old = atlas_->surface();  // RGBA32, or a software renderer's order
    SDL_ConvertPixels(ow, oh, old->format->format, old->pixels, old->pitch, bigger->format->format, bigger->pixels,
                      bigger->pitch);
    atlas_->ReplaceSurface(bigger);
    // Glyphs keep their pixel places; only their normalised uvs change. Packing continues on
    // a fresh shelf below everything placed so far (the old right-hand gap stays unused).
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
    float fw = static_cast<float>(nw), fh = static_cast<float>(nh);
    for (auto& [ch, g] : glyphs_)
        if (!g.blank) g.uv = {g.uv.x * ow / fw, g.uv.y * oh / fh, g.width / fw, g.height / fh};
    ++atlasGeneration_;
}

// ---- Font ----

namespace {
// Every font made, for ReleaseIdleFaces (fonts live as long as the process).
std::vector<Font*>& AllFonts() {
    // Allocated on first use and not destroyed, so it is usable during static initialisation and
    // at exit.
    static auto* fonts = new std::vector<Font*>();
    return *fonts;
}
}  // namespace

Font::Font(std::string regularFile, std::string boldFile)
    : regular_(std::move(regularFile)), bold_(std::move(boldFile)) {
    AllFonts().push_back(this);
}

FontFace* Font::Face(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(bold, pixelSize);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    FontFace* face = nullptr;
    if (EnsureTtf()) {
        const std::string& file = bold ? bold_ : regular_;
        const bool layout = pixelSize == kLayoutPixelSize;
        SharedFontFile* shared = layout ? nullptr : &rasterFiles_[bold ? 1 : 0];
        TTF_Font* f = shared && shared->font ? shared->font : TTF_OpenFont(file.c_str(), pixelSize);
        if (f) {
            if (bold && bold_ == regular_) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
            if (shared && !shared->font) *shared = {f, pixelSize};
            // Freed only by ReleaseIdleFaces, once no text draws with it.
            face = new FontFace(file, pixelSize, f, shared);
        } else {
            Log::Warning("cannot open font " + file + ": " + TTF_GetError());
        }
    }
    faces_[key] = face;
    return face;
}

namespace {
std::uint64_t gFontClockMs = 0;
}  // namespace

std::uint64_t Font::NowMs() { return gFontClockMs; }

void FontFace::RemoveUser() {
    // The stamp is the time of the latest sweep, not of this call. If sweeps ran at 5000 and the
    // last user leaves at 5900, idleness counts from 5000.
    if (--users_ == 0) idleSinceMs_ = Font::NowMs();
}

// Deletes the face together with its atlas and drops its map entry, so a later Face call opens it
// afresh. Whoever keeps a face pointer across this call must be counted as a user, unless the face
// has kLayoutPixelSize, which is kept. Null entries for failed opens stay too.
int Font::ReleaseIdleFaces(std::uint64_t nowMs, std::uint64_t idleMs) {
    gFontClockMs = nowMs;
    int freed = 0;
    for (Font* font : AllFonts())
        for (auto it = font->faces_.begin(); it != font->faces_.end();) {
            FontFace* face = it->second;
            const bool idle = face && face->pixelSize() != kLayoutPixelSize && face->users() == 0 &&
                              nowMs - face->idleSinceMs() >= idleMs;
            if (!idle) {
                ++it;
                continue;
            }
            delete face;
            it = font->faces_.erase(it);
            ++freed;
        }
    return freed;
}

int Font::RasterSize(float idealPixels) {
    // Written as a negated comparison so that NaN also gives 1.
    if (!(idealPixels > 0)) return 1;
    // A whole size (text at rest on a 1:1 or 2:1 screen) is used as is: glyphs then map one
    // to one onto screen pixels, which is sharpest and lets a software renderer blit them.
    const float nearest = std::round(idealPixels);
    if (std::fabs(idealPixels - nearest) < 0.02f)
        return std::clamp(static_cast<int>(nearest), 1, 512);
    // Small sizes round up to each whole pixel, since the steps below would be finer than one
    // pixel here.
    if (idealPixels <= 12) return std::max(1, static_cast<int>(std::ceil(idealPixels)));
    // Steps of 2^(1/8) from 12 px upwards.
    double steps = std::ceil(std::log2(idealPixels / 12.0) * 8.0 - 1e-4);
    // For 20.5 the step count is 6.18, rounded up to 7, and 12 * 2^(7/8) is 22.008, which gives
    // 23. Coarse steps limit how many faces a smooth zoom opens. The small subtractions keep a
    // value lying on a step from slipping to the next through rounding error.
    int px = static_cast<int>(std::ceil(12.0 * std::pow(2.0, steps / 8.0) - 1e-3));
    return std::min(px, 512);
}

int Font::MovingRasterSize(float idealPixels) {
    int px = 12;
    while (px < idealPixels && px < 512) px *= 2;
    return std::min(px, 512);
}

std::string FindFontFile(const std::string& pattern) {
    // The pattern goes to a shell: accept only the characters font names use.
    for (char c : pattern)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == ' ' ||
              c == '='))
            return {};
    // The quotes keep a pattern with spaces in one argument; a quote inside the pattern was
    // refused above.
    std::string cmd = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    // Without fc-match the output is empty, and the result is then empty as well.
    return Exists(out) ? out : std::string{};
}

// The search runs once, on the first call, and its result is kept, even a null one.
Font* Font::Default() {
    static Font* font = []() -> Font* {
        const std::string lato = "/usr/share/fonts/truetype/lato/";
        const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
        std::string regular, bold;
        if (Exists(lato + "Lato-Bold.ttf")) {
            bold = lato + "Lato-Bold.ttf";
            regular = Exists(lato + "Lato-Regular.ttf") ? lato + "Lato-Regular.ttf" : bold;
        } else if (std::string f = FindFontFile("Lato:bold"); f.find("Lato") != std::string::npos) {
            // fc-match answers with the closest font when the named one is not installed, hence
            // the check that the path contains "Lato".
            bold = f;
            std::string r = FindFontFile("Lato");
            regular = r.empty() ? f : r;
        } else if (Exists(dejavu + "DejaVuSans-Bold.ttf")) {
            bold = dejavu + "DejaVuSans-Bold.ttf";
            regular = Exists(dejavu + "DejaVuSans.ttf") ? dejavu + "DejaVuSans.ttf" : bold;
        } else {
            bold = FindFontFile("sans:bold");
            regular = FindFontFile("sans");
            // Either style stands in for the other when only one was found.
            if (regular.empty()) regular = bold;
            if (bold.empty()) bold = regular;
        }
        if (regular.empty()) {
            Log::Error("no font found (install fonts-lato or fonts-dejavu-core)");
            return nullptr;
        }
        return new Font(regular, bold);
    }();
    return font;
}

// Returns the same Font for the same path text. The file is not opened here but by the first Face
// call, so a bad path shows up there as a null face.
Font* Font::FromFile(const std::string& file) {
    static std::map<std::string, Font*> cache;
    auto& f = cache[file];
    if (!f) f = new Font(file, file);
    return f;
}

}  // namespace brenvik
