#pragma once
// Fonts: a family (regular and bold files) and its faces, one per (file, pixel size), each
// with a glyph atlas texture that grows as new characters are drawn.
//
// Font::Default() is the game's font: Lato (Bold for bold text) when installed, else DejaVu
// Sans, else whatever fontconfig offers for "sans". Faces are cached. A face that texts draw
// with counts them (AddUser/RemoveUser); one no text has used for a while is freed by
// ReleaseIdleFaces, with its atlas: a long game meets dozens of sizes (tiles are sized to each
// board, popups zoom), and each face holds an atlas of megabytes. The layout faces stay.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace brenvik {

class Texture;

// One rasterised glyph; positions in pixels of its face, x right and y up from the pen
// position on the baseline.
struct Glyph {
    float advance = 0;
    bool blank = true;        // no visible pixels (space, control characters)
    float left = 0, top = 0;  // top-left corner of the bitmap relative to the pen
    int width = 0, height = 0;
    Rect uv;  // normalised atlas rectangle (x, y = top-left)
};

// One open font file shared by the raster faces of a style, set to each face's size as it is
// used: an open font costs about 200 KB with its caches, and a game meets dozens of sizes.
struct SharedFontFile {
    TTF_Font* font = nullptr;
    int size = 0;  // the size it is set to now
};

class FontFace {
  public:
    // font: owned by the face when shared is null; else shared's, set to pixelSize on use.
    FontFace(std::string file, int pixelSize, TTF_Font* font, SharedFontFile* shared = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& file() const { return file_; }
    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }    // pixels above the baseline
    float descent() const { return descent_; }  // pixels below the baseline (positive)
    float lineHeight() const { return lineHeight_; }
    // Advance of a code point in pixels (metrics only, nothing is rasterised).
    float Advance(char32_t ch);
    float Kerning(char32_t previous, char32_t ch);
    // Rasterises into the atlas on first use. Changing atlas size bumps atlasGeneration().
    const Glyph& GetGlyph(char32_t ch);
    Texture* atlas() const { return atlas_.get(); }
    // Grows when the atlas is enlarged (existing uvs change); meshes compare it to rebuild.
    std::uint64_t atlasGeneration() const { return atlasGeneration_; }

    // Texts that draw with this face; a face without users may be freed (see above).
    void AddUser() { ++users_; }
    void RemoveUser();
    int users() const { return users_; }
    std::uint64_t idleSinceMs() const { return idleSinceMs_; }

  private:
    bool Pack(int w, int h, int& x, int& y);
    void Grow();

    // The open font, at this face's size.
    TTF_Font* Ttf();

    std::string file_;
    int pixelSize_;
    TTF_Font* font_;
    SharedFontFile* shared_;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    std::unordered_map<char32_t, float> advances_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unique_ptr<Texture> atlas_;
    std::uint64_t atlasGeneration_ = 1;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int users_ = 0;
    std::uint64_t idleSinceMs_ = 0;
};

class Font {
  public:
    // A family from two files (bold may equal regular: bold is then synthesised).
    Font(std::string regularFile, std::string boldFile);
    // The game's default family (see above); nullptr only when no font at all is found.
    static Font* Default();
    // A family from one file (cached by path).
    static Font* FromFile(const std::string& file);

    const std::string& regularFile() const { return regular_; }
    const std::string& boldFile() const { return bold_; }
    // The face at a pixel size (clamped to 1..512); nullptr when the file cannot be opened.
    FontFace* Face(bool bold, int pixelSize);

    // Pixel size actually rasterised for an ideal size: the size itself when it is whole,
    // otherwise the next step of a fixed ladder (about 9% apart) at or above it, so animated
    // scales reuse a few faces.
    static int RasterSize(float idealPixels);
    // Pixel size rasterised for text whose scale is changing (a popup zooming in): a ladder of
    // octaves (12, 24, 48 ... px) at or above the ideal size, drawn scaled down. Every moving
    // text of every size shares these few faces, where the fine ladder would open a face (and
    // an atlas of a quarter of a megabyte or more) for each step each text passes through.
    static int MovingRasterSize(float idealPixels);
    // Whether a face of this size is open already (using it costs nothing more).
    bool HasFace(bool bold, int pixelSize) const { return faces_.count({bold, pixelSize}) != 0; }
    // Size of the faces used for measuring text: layout is done at this size and scaled, so
    // it does not depend on the screen.
    static constexpr int kLayoutPixelSize = 128;

    // Frees, in every font, the raster faces no text has drawn with for idleMs. nowMs is the
    // caller's clock (the game's), which also times when faces fall idle from then on.
    // Returns how many were freed.
    static int ReleaseIdleFaces(std::uint64_t nowMs, std::uint64_t idleMs);
    // The clock the last ReleaseIdleFaces call was given.
    static std::uint64_t NowMs();
    size_t faceCount() const { return faces_.size(); }

  private:
    std::string regular_, bold_;
    std::map<std::pair<bool, int>, FontFace*> faces_;
    // The raster faces' open files, regular and bold (the layout faces keep their own, as
    // layout asks them for kerning pair by pair).
    SharedFontFile rasterFiles_[2];
};

// Finds a font file through fontconfig for a pattern such as "Lato:bold"; empty when none.
std::string FindFontFile(const std::string& pattern);

}  // namespace brenvik
