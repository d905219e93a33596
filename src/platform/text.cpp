#include "platform/text.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"
#include "platform/scene.h"
#include "platform/rect_transform.h"
#include "platform/texture.h"

namespace brenvik {

namespace {

// Decodes one sequence at a time: the lead byte tells how many continuation bytes follow. E2 82 AC
// gives 2, then 0x82, then 0x20AC.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra <= 0 ? c : (c & (0x3F >> extra));
        // Tested before any continuation byte is read, so a sequence cut off by the end of the
        // string never indexes past it.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int n = 1; ok && n <= extra; ++n) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(n)]);
            ok = (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {  // a stray or cut-off byte reads as one replacement character
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the next possible lead byte; a
            // final E2 82 yields two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Text laid out in local units at one font size, measured with the layout face.
struct Layout {
    struct Line {
        size_t begin = 0, end = 0;  // character range [begin, end)
        float width = 0;            // without trailing spaces
    };
    std::vector<Line> lines;
    std::vector<float> penX;  // per character, from the line's start
    float ascent = 0, descent = 0, lineHeight = 0;
    float maxWidth = 0;
    // The first line costs ascent plus descent, each further one a line height. With 10, 3 and 16,
    // three lines take 45.
    float Height(size_t lineCount) const {
        return lineCount == 0 ? 0
                              : ascent + descent + static_cast<float>(lineCount - 1) * lineHeight;
    }
};

// Breaks the characters into lines first, then computes pens and widths in a second pass. The
// lines cover the characters without gaps or overlap, which the mesh relies on to emit every
// character once. width is ignored unless wrap is set.
Layout LayOut(const std::u32string& cps, FontFace& face, float size, float lineSpacing, bool wrap,
              float width) {
    Layout L;
    const float k = size / static_cast<float>(face.pixelSize());
    L.ascent = face.ascent() * k;
    L.descent = face.descent() * k;
    L.lineHeight = face.lineHeight() * k * lineSpacing;
    L.penX.assign(cps.size(), 0);
    auto advance = [&](size_t i, char32_t prev) {
        char32_t c = cps[i];
        if (c == U'\n') return 0.f;
        return (face.Advance(c) + face.Kerning(prev, c)) * k;
    };
    // Greedy breaking: at the last space of the line, or inside a word wider than the line.
    size_t start = 0;
    float x = 0;
    char32_t prev = 0;
    long lastSpace = -1;
    auto close = [&](size_t end) {
        L.lines.push_back({start, end, 0});
        start = end;
    };
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (c == U'\n') {
            // The newline belongs to the line it ends, so it still gets a pen position.
            close(i + 1);
            x = 0;
            prev = 0;
            lastSpace = -1;
            continue;
        }
        float adv = advance(i, prev);
        // A space never forces a break; it may hang past the edge. Requiring i > start keeps at
        // least one character on each wrapped line, however narrow the rectangle.
        if (wrap && c != U' ' && x + adv > width + 1e-3f && i > start) {
            size_t breakAt =
                lastSpace >= static_cast<long>(start) ? static_cast<size_t>(lastSpace) + 1 : i;
            close(breakAt);
            x = 0;
            prev = 0;
            // Characters carried to the new line are measured again, since its first one no longer
            // kerns with a predecessor. At width 50 and 10 units each, "abc def" overflows at e,
            // breaks after the space, and restarts with x = 10 for d.
            for (size_t j = start; j < i; ++j) {
                x += advance(j, prev);
                prev = cps[j];
            }
            lastSpace = -1;
            adv = advance(i, prev);
        }
        x += adv;
        if (c == U' ') lastSpace = static_cast<long>(i);
        prev = c;
    }
    // Empty text still gets one line, and a final newline opens an empty one after it. Testing for
    // no lines first keeps back() from running on an empty string.
    if (start < cps.size() || L.lines.empty() || cps.back() == U'\n') close(cps.size());
    // Pen positions and widths per line.
    for (auto& line : L.lines) {
        float px = 0, visibleEnd = 0;
        char32_t p = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            char32_t c = cps[i];
            if (c == U'\n') {
                L.penX[i] = px;
                continue;
            }
            px += face.Kerning(p, c) * k;  // kerning moves the glyph itself
            L.penX[i] = px;
            px += face.Advance(c) * k;
            if (c != U' ') visibleEnd = px;
            p = c;
        }
        line.width = visibleEnd;
        L.maxWidth = std::max(L.maxWidth, line.width);
    }
    return L;
}

// With wrapping only the height decides, because the lines were already broken to the width.
bool Fits(const Layout& L, float width, float height, bool wrap) {
    if (L.Height(L.lines.size()) > height + 1e-3f) return false;
    return wrap || L.maxWidth <= width + 1e-3f;
}

}  // namespace

Font* Text::EffectiveFont() const {
    return font ? font : Font::Default();
}

// At scale 1 the size passes through untouched, even zero; otherwise it is rounded and kept at 1
// or more. 14 at 1.25 is 17.5, giving 18.
int Text::Scaled(int size) {
    if (sizeScale == 1) return size;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * sizeScale)));
}

// Values are listed in the field order of Inputs. A new property that affects layout has to join
// both, or changing it would trigger neither a rebuild nor a new measurement.
Text::Inputs Text::CurrentInputs() const {
    return {text,
            font,
            fontSize,
            fontStyle,
            lineSpacing,
            alignment,
            horizontalOverflow,
            verticalOverflow,
            resizeTextForBestFit,
            resizeTextMinSize,
            resizeTextMaxSize,
            sizeScale};
}

bool Text::MeshInputsChanged() {
    // A new atlas generation means the uvs stored in the mesh may no longer point at their glyphs.
    if (rasterFace_ && rasterFace_->atlasGeneration() != builtGeneration_) return true;
    return !(built_ == CurrentInputs());
}

// A scale change matters only when it selects another raster size. Before the first mesh there is
// no used size, so the scaled font size stands in.
bool Text::RenderScaleMatters(float oldScale, float newScale) const {
    float size = static_cast<float>(usedSize_ > 0 ? usedSize_ : Scaled(fontSize));
    return Font::RasterSize(size * oldScale) != Font::RasterSize(size * newScale);
}

Text::~Text() { UseRasterFace(nullptr); }

void Text::UseRasterFace(FontFace* face) {
    if (face == rasterFace_) return;
    // The new face is counted before the old one is released; passing null just releases.
    if (face) face->AddUser();
    if (rasterFace_) rasterFace_->RemoveUser();
    rasterFace_ = face;
}

FontFace* Text::ChooseRasterFace(Font& font, float size) {
    const float scale = renderScale();
    const bool moving = builtScale_ > 0 && scale != builtScale_;
    builtScale_ = scale;
    const int exact = Font::RasterSize(size * scale);
    if (!moving || font.HasFace(bold(), exact)) return font.Face(bold(), exact);
    // Rebuilt with the exact face once the scale has held still for a moment: the last frame
    // of a zoom is drawn sharp a little later.
    constexpr double kRestSeconds = 0.25;
    if (settleTimer_) CancelInvoke(settleTimer_);
    settleTimer_ = Invoke(
        [this] {
            settleTimer_ = 0;
            SetVerticesDirty();
            scene().RequestFrame();
        },
        kRestSeconds);
    return font.Face(bold(), Font::MovingRasterSize(size * scale));
}

Texture* Text::mainTexture() const {
    return rasterFace_ ? rasterFace_->atlas() : nullptr;
}

float Text::preferredWidth() {
    return LayoutPreferredWidth();
}
float Text::preferredHeight() {
    return LayoutPreferredHeight();
}

// Layout asks for preferred sizes several times a frame; they change only with the text's
// inputs (and, for the height, its width), so the last answers are kept.
const Text::Measure& Text::Measured() const {
    const Inputs inputs = CurrentInputs();
    const float width = transform().rect().width;
    if (measure_.valid && measure_.inputs == inputs && measure_.width == width) return measure_;
    measure_ = {};
    measure_.valid = true;
    measure_.inputs = inputs;
    measure_.width = width;
    Font* f = EffectiveFont();
    FontFace* face = f ? f->Face(bold(), Font::kLayoutPixelSize) : nullptr;
    // Both extents stay zero here, and that answer is cached like the others.
    if (!face || fontSize <= 0) return measure_;
    const std::u32string chars = DecodeUtf8(text);
    const float size = static_cast<float>(Scaled(fontSize));
    measure_.preferredWidth = LayOut(chars, *face, size, lineSpacing, false, 0).maxWidth;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    Layout wrapped = LayOut(chars, *face, size, lineSpacing, wrap, width);
    measure_.preferredHeight = wrapped.Height(wrapped.lines.size());
    return measure_;
}

float Text::LayoutPreferredWidth() const { return Measured().preferredWidth; }

float Text::LayoutPreferredHeight() const { return Measured().preferredHeight; }

void Text::OnPopulateMesh(MeshBuilder& mb) {
    built_ = CurrentInputs();
    lineCount_ = 0;
    usedSize_ = Scaled(fontSize);
    const std::u32string cps = DecodeUtf8(text);
    Font* f = EffectiveFont();
    FontFace* layoutFace = f ? f->Face(bold(), Font::kLayoutPixelSize) : nullptr;
    if (cps.empty() || !layoutFace) {
        UseRasterFace(nullptr);
        return;
    }
    const Rect r = transform().rect();
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;

    int size = Scaled(fontSize);
    if (resizeTextForBestFit) {
        int lo = std::max(1, std::min(Scaled(resizeTextMinSize), Scaled(resizeTextMaxSize)));
        int hi = std::max(lo, Scaled(resizeTextMaxSize));
        // Largest size that fits; the minimum when none does.
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            Layout L =
                LayOut(cps, *layoutFace, static_cast<float>(mid), lineSpacing, wrap, r.width);
            if (Fits(L, r.width, r.height, wrap)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    usedSize_ = size;
    const float fsize = static_cast<float>(size);
    Layout L = LayOut(cps, *layoutFace, fsize, lineSpacing, wrap, r.width);
    lineCount_ = static_cast<int>(L.lines.size());

    size_t shown = L.lines.size();
    if (verticalOverflow == VerticalWrapMode::Truncate)
        while (shown > 0 && L.Height(shown) > r.height + 1e-3f) --shown;

    UseRasterFace(ChooseRasterFace(*f, fsize));
    if (!rasterFace_) return;
    // Rasterise first: a growing atlas changes the uvs of glyphs already placed.
    for (char32_t c : cps) rasterFace_->GetGlyph(c);
    builtGeneration_ = rasterFace_->atlasGeneration();
    const float kr = fsize / static_cast<float>(rasterFace_->pixelSize());

    const int anchor = static_cast<int>(alignment);
    const float alignX = static_cast<float>(anchor % 3) * 0.5f;
    const int row = anchor / 3;
    const float blockH = L.Height(shown);
    float top = row == 0   ? r.yMax()
                : row == 1 ? r.yMax() - (r.height - blockH) * 0.5f
                           : r.yMin() + blockH;

    for (size_t li = 0; li < L.lines.size(); ++li) {
        const auto& line = L.lines[li];
        const float baseline = top - L.ascent - static_cast<float>(li) * L.lineHeight;
        const float x0 = r.x + (r.width - line.width) * alignX;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Vector2 pen{x0 + L.penX[i], baseline};
            const Glyph& g = rasterFace_->GetGlyph(cps[i]);
            if (li >= shown || g.blank || cps[i] == U'\n') {
                for (int v = 0; v < 6; ++v) mb.AddVert(pen, color, {0, 0});
            } else {
                float left = pen.x + g.left * kr, right = left + static_cast<float>(g.width) * kr;
                float topY = pen.y + g.top * kr, bottom = topY - static_cast<float>(g.height) * kr;
                Vector2 uvTL{g.uv.x, g.uv.y}, uvBR{g.uv.x + g.uv.width, g.uv.y + g.uv.height};
                mb.AddVert({left, topY}, color, uvTL);
                mb.AddVert({right, topY}, color, {uvBR.x, uvTL.y});
                mb.AddVert({right, bottom}, color, uvBR);
                mb.AddVert({right, bottom}, color, uvBR);
                mb.AddVert({left, bottom}, color, {uvTL.x, uvBR.y});
                mb.AddVert({left, topY}, color, uvTL);
            }
            int k = mb.currentVertCount() - 6;
            mb.AddTriangle(k, k + 1, k + 2);
            mb.AddTriangle(k + 3, k + 4, k + 5);
        }
    }
}

}  // namespace brenvik
