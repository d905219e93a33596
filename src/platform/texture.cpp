#include "platform/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/file_util.h"
#include "platform/log.h"
#include "platform/picture_header.h"
#include "platform/picture_scale.h"

namespace brenvik {

namespace {
// Live textures, so a renderer going away can drop its copies from all of them.
std::vector<Texture*>& LiveTextures() {
    // Never destroyed: cached textures are freed by the cache's own static destructor at exit,
    // which may run after this list's would have.
    static auto* live = new std::vector<Texture*>();
    return *live;
}

SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

// Held weakly: a picture lives as long as something draws it. Backgrounds are 8 MB each at
// full size, and a long game passes through dozens of them.
std::map<std::string, std::weak_ptr<Texture>>& PathCache() {
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    return cache;
}

void EnsureImageInit() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        done = true;
    }
}
}  // namespace

Texture::Texture(SDL_Surface* surface, bool linearFilter)
    : surface_(ToRgba(surface)), linearFilter_(linearFilter) {
    static std::uint64_t nextUid = 0;
    uid_ = ++nextUid;
    if (!surface_) surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    LiveTextures().push_back(this);
}

Texture::~Texture() {
    auto& live = LiveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    SDL_FreeSurface(surface_);  // a view of backing_'s pixels frees only itself
    for (Copy& c : copies_) SDL_DestroyTexture(c.texture);
}

std::array<int, 4> Texture::ChannelBytes() const {
    const SDL_PixelFormat& f = *surface_->format;
    auto byte = [](int shift) { return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : 3 - shift / 8; };
    return {byte(f.Rshift), byte(f.Gshift), byte(f.Bshift), byte(f.Ashift)};
}

int Texture::width() const {
    return surface_ ? surface_->w : 0;
}
int Texture::height() const {
    return surface_ ? surface_->h : 0;
}

Color Texture::GetPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint8_t* p = row + x * 4;
    const auto [r, g, b, a] = ChannelBytes();
    return {p[r] / 255.f, p[g] / 255.f, p[b] / 255.f, p[a] / 255.f};
}

void Texture::ReplaceSurface(SDL_Surface* surface) {
    SDL_Surface* s = ToRgba(surface);
    if (!s) return;
    SDL_FreeSurface(surface_);
    surface_ = s;
    backing_ = nullptr;  // destroyed with the other copies below
    // Size may differ: the GPU copies cannot be updated in place.
    for (Copy& c : copies_) SDL_DestroyTexture(c.texture);
    copies_.clear();
    MarkModified();
}

SDL_Texture* Texture::ForRenderer(SDL_Renderer* renderer) {
    for (Copy& c : copies_) {
        if (c.renderer != renderer) continue;
        if (c.version != version_) {
            if (c.texture != backing_) Upload(c.texture);  // the pixels written are its own
            c.version = version_;
        }
        return c.texture;
    }
    SDL_RendererInfo info;
    const bool share = !backing_ && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // ARGB8888 is what SDL's software blitters have fast paths for (and GPUs take it too).
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       share ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       surface_->w, surface_->h);
    if (!t) {
        Log::Warning(std::string("texture upload failed: ") + SDL_GetError());
        return nullptr;
    }
    Upload(t);
    if (share) ShareWith(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, linearFilter_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    copies_.push_back({renderer, t, version_});
    return t;
}

void Texture::ShareWith(SDL_Texture* texture) {
    // A software renderer's streaming texture is a surface of its own; locking hands out its
    // pixels, which stay where they are until the texture is destroyed.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    SDL_UnlockTexture(texture);
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, surface_->w, surface_->h, 32, pitch,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!view) return;
    SDL_FreeSurface(surface_);
    surface_ = view;
    backing_ = texture;
}

void Texture::Unshare() {
    if (!backing_) return;
    SDL_Surface* own = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    if (!own) own = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FreeSurface(surface_);
    surface_ = own;
    backing_ = nullptr;
}

void Texture::Upload(SDL_Texture* texture) const {
    // Converted a band of rows at a time: a whole-picture buffer would briefly double what a
    // background or a grown glyph atlas costs.
    constexpr int kBandRows = 64;
    const int w = surface_->w;
    std::vector<std::uint8_t> argb(static_cast<size_t>(w) * 4 * std::min(kBandRows, surface_->h));
    for (int y = 0; y < surface_->h; y += kBandRows) {
        const int rows = std::min(kBandRows, surface_->h - y);
        SDL_ConvertPixels(w, rows, surface_->format->format,
                          static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch,
                          surface_->pitch, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
        const SDL_Rect band{0, y, w, rows};
        SDL_UpdateTexture(texture, &band, argb.data(), w * 4);
    }
}

void Texture::ForgetRenderer(SDL_Renderer* renderer) {
    for (Texture* t : LiveTextures()) {
        auto& copies = t->copies_;
        for (Copy& c : copies)
            if (c.renderer == renderer) {
                if (c.texture == t->backing_) t->Unshare();
                SDL_DestroyTexture(c.texture);
            }
        copies.erase(std::remove_if(copies.begin(), copies.end(),
                                    [&](const Copy& c) { return c.renderer == renderer; }),
                     copies.end());
    }
}

namespace {
// The smallest size, at one factor, of a w x h picture that still covers the cover size; the
// picture's own size when it is no larger.
std::pair<int, int> CoverSize(int w, int h, int coverWidth, int coverHeight) {
    if (coverWidth <= 0 || coverHeight <= 0) return {w, h};
    const double f = std::max(static_cast<double>(coverWidth) / w, static_cast<double>(coverHeight) / h);
    if (f >= 1) return {w, h};
    return {std::max(1, static_cast<int>(std::ceil(w * f))), std::max(1, static_cast<int>(std::ceil(h * f)))};
}

// The decoded picture as an RGBA surface at its cover size (see LoadTexture); takes surface.
SDL_Surface* ToRgbaCovering(SDL_Surface* surface, int coverWidth, int coverHeight) {
    const auto [w, h] = CoverSize(surface->w, surface->h, coverWidth, coverHeight);
    if (w == surface->w && h == surface->h) return ToRgba(surface);
    if (surface->format->BitsPerPixel == 8 && surface->format->palette) {
        // Averaged straight from the palette: no full-size RGBA copy (8 MB for a background).
        if (SDL_Surface* small = ShrinkByArea(surface, w, h)) {
            SDL_FreeSurface(surface);
            return small;
        }
    }
    // Other formats: smooth sampling from a full-size RGBA copy.
    SDL_Surface* rgba = ToRgba(surface);
    if (!rgba) return nullptr;
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!small || SDL_SoftStretchLinear(rgba, nullptr, small, nullptr) != 0) {
        if (small) SDL_FreeSurface(small);
        return rgba;
    }
    SDL_FreeSurface(rgba);
    return small;
}
// Only PNG and JPEG are decoded (the decoder library would take many more formats, each a
// parser open to hostile bytes), and only when the header's size is within the limits, so
// that no picture can claim more memory than a full-screen background of a large tablet: a
// header of a few bytes could otherwise claim gigabytes.
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 4096LL * 4096;

SDL_Surface* DecodePicture(const void* bytes, size_t size, std::string* why) {
    auto header = ReadPictureHeader(static_cast<const std::uint8_t*>(bytes), size);
    if (!header) {
        *why = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (header->width > kMaxPictureSide || header->height > kMaxPictureSide ||
        static_cast<long long>(header->width) * header->height > kMaxPicturePixels ||
        size > static_cast<size_t>(INT_MAX)) {
        *why = "a picture of " + std::to_string(header->width) + "x" + std::to_string(header->height) +
               " pixels is larger than the limit";
        return nullptr;
    }
    EnsureImageInit();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) {
        *why = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = header->format == PictureHeader::Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!s) *why = IMG_GetError();
    return s;
}
}  // namespace

std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& path, int coverWidth,
                                     int coverHeight) {
    std::string key = path.lexically_normal().string();
    if (coverWidth > 0 && coverHeight > 0)
        key += "@" + std::to_string(coverWidth) + "x" + std::to_string(coverHeight);
    auto& cache = PathCache();
    if (auto it = cache.find(key); it != cache.end())
        if (std::shared_ptr<Texture> alive = it->second.lock()) return alive;
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    const std::string file = path.lexically_normal().string();
    auto bytes = ReadFile(path);
    std::string why = "cannot read the file";
    SDL_Surface* s = bytes ? DecodePicture(bytes->data(), bytes->size(), &why) : nullptr;
    if (!s) {
        Log::Warning("cannot read image " + file + ": " + why);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(ToRgbaCovering(s, coverWidth, coverHeight));
    cache[key] = tex;
    return tex;
}

std::shared_ptr<Texture> LoadTextureFromMemory(const void* bytes, size_t size, int coverWidth, int coverHeight) {
    std::string why;
    SDL_Surface* s = DecodePicture(bytes, size, &why);
    if (!s) {
        Log::Warning("cannot decode image: " + why);
        return nullptr;
    }
    SDL_Surface* sized = ToRgbaCovering(s, coverWidth, coverHeight);
    if (!sized) {
        Log::Warning("cannot decode image: " + std::string(SDL_GetError()));
        return nullptr;
    }
    return std::make_shared<Texture>(sized);
}

bool PictureDecodes(const void* bytes, size_t size) {
    std::string why;
    SDL_Surface* s = DecodePicture(bytes, size, &why);
    if (!s) return false;
    SDL_FreeSurface(s);
    return true;
}

std::shared_ptr<Texture> TextureFromPixels(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba + static_cast<size_t>(y) * width * 4, width * 4,
                    static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    return std::make_shared<Texture>(s);
}

void ClearTextureCache() {
    PathCache().clear();
}

}  // namespace brenvik
