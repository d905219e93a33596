#pragma once
// Pixels in memory (an RGBA surface) that graphics draw from. Each renderer makes its own GPU
// copy on first use and refreshes it when the pixels change (MarkModified). Textures loaded by
// path are shared while anything holds them.
//
// A software renderer's texture is itself pixels in memory, so there the first software
// renderer's texture becomes the only copy: surface() then shows that texture's pixels (in
// the renderer's ARGB8888 order, see ChannelBytes) and writes to it need no upload. Should
// that renderer go first, the pixels are copied back into a surface of the texture's own.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace brenvik {

class Texture {
  public:
    // Takes ownership of surface (converted to RGBA32 when it is not). linearFilter: smooth
    // sampling when scaled (pictures, glyphs); false for pixel-exact use.
    explicit Texture(SDL_Surface* surface, bool linearFilter = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const;
    int height() const;
    Vector2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
    SDL_Surface* surface() const { return surface_; }
    // Where red, green, blue and alpha lie among the 4 bytes of one of surface()'s pixels.
    std::array<int, 4> ChannelBytes() const;
    // Straight (not premultiplied) colour of one pixel; transparent black outside.
    Color GetPixel(int x, int y) const;
    bool linearFilter() const { return linearFilter_; }

    // Call after changing the surface's pixels; renderers upload them again before drawing.
    void MarkModified() { ++version_; }
    // Replaces the surface (e.g. a grown glyph atlas); implies MarkModified.
    void ReplaceSurface(SDL_Surface* surface);
    std::uint64_t version() const { return version_; }
    // A number no other texture of the process has had (addresses are reused, this is not).
    std::uint64_t uid() const { return uid_; }

    // The GPU copy for renderer, made or refreshed as needed; nullptr when SDL refuses.
    SDL_Texture* ForRenderer(SDL_Renderer* renderer);
    // Drops the GPU copies of renderer (called when that renderer is destroyed).
    static void ForgetRenderer(SDL_Renderer* renderer);

  private:
    struct Copy {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        std::uint64_t version;
    };
    void Upload(SDL_Texture* texture) const;
    // Makes texture (a software renderer's, streaming) the one copy of the pixels.
    void ShareWith(SDL_Texture* texture);
    // Gives surface_ pixels of its own again, before backing_ goes.
    void Unshare();
    SDL_Surface* surface_;
    SDL_Texture* backing_ = nullptr;  // the texture whose pixels surface_ shows, if any
    bool linearFilter_;
    std::uint64_t version_ = 1;
    std::uint64_t uid_;
    std::vector<Copy> copies_;
};

// Pictures are PNG or JPEG, at most 8192 pixels on a side and 4096x4096 in all (checked in
// the header, before decoding); anything else is refused like a file that cannot be read.
//
// Decodes a PNG or JPEG file (shared by path and size while held). nullptr and a log line when
// it cannot be read. coverWidth x coverHeight (the pixels the picture will cover on the
// screen), when given, shrink a larger picture to the smallest size that still covers them: a
// full-size background in a small window costs a quarter of the memory.
std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& path, int coverWidth = 0,
                                     int coverHeight = 0);
// Decodes a picture held in memory (not cached), shrunk to cover coverWidth x coverHeight
// pixels when given, as LoadTexture.
std::shared_ptr<Texture> LoadTextureFromMemory(const void* bytes, size_t size, int coverWidth = 0,
                                               int coverHeight = 0);
// Whether the bytes decode as LoadTextureFromMemory takes them: decoded and dropped at once, at
// the size they hold, with no copy at another size or in another pixel format.
bool PictureDecodes(const void* bytes, size_t size);
// A texture from tightly packed 8-bit RGBA rows, top row first.
std::shared_ptr<Texture> TextureFromPixels(int width, int height, const std::uint8_t* rgba);
// Empties the path cache (textures still held elsewhere stay alive).
void ClearTextureCache();

}  // namespace brenvik
