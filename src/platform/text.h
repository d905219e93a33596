#pragma once
// A text widget: one string, laid out in its rectangle with wrapping, alignment and optional
// best fit, drawn from the font's glyph atlas at the on-screen pixel size.
//
// Mesh contract (read by the level preview): SIX vertices per character of `text` (per
// UTF-8 code point, every one, including spaces, newlines and characters cut off by
// truncation), in text order, as two triangles in the order
//     0 top-left, 1 top-right, 2 bottom-right, 3 bottom-right, 4 bottom-left, 5 top-left,
// with indices (6k+0, 6k+1, 6k+2) and (6k+3, 6k+4, 6k+5). A visible glyph's quad is its
// bitmap box. A character with nothing to draw (space, newline, a truncated line) gets a
// degenerate quad: all six vertices on its pen position on the baseline, so it has zero
// width and height and draws nothing. Positions are in local space; font size is in local
// units. Rich-text tags are not interpreted.
#include <string>
#include <vector>

#include "platform/graphic.h"
#include "platform/layout_element.h"

namespace brenvik {

class Font;
class FontFace;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic, public ILayoutElement {
  public:
    Text() { color = Color{50 / 255.f, 50 / 255.f, 50 / 255.f, 1}; }
    ~Text() override;

    // Larger text (an accessibility setting, for every text of the process): font sizes and
    // best-fit bounds are multiplied by it. Texts notice a change at their next draw.
    static inline float sizeScale = 1;

    std::string text;
    Font* font = nullptr;  // nullptr: Font::Default()
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;  // Italic is drawn upright
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Picks the largest size in [min, max] at which the text fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // Extent of the text at fontSize: the widest line unwrapped, and the height of the lines
    // when wrapped to the current width (unwrapped when horizontalOverflow is Overflow).
    float preferredWidth();
    float preferredHeight();
    // The size the last mesh used (the best-fit result, or fontSize).
    int fontSizeUsedForBestFit() const { return usedSize_; }
    // Number of lines the last mesh laid out (before truncation).
    int lineCount() const { return lineCount_; }

    Texture* mainTexture() const override;
    void OnPopulateMesh(MeshBuilder& mb) override;

    float LayoutMinWidth() const override { return 0; }
    float LayoutPreferredWidth() const override;
    float LayoutMinHeight() const override { return 0; }
    float LayoutPreferredHeight() const override;

  protected:
    bool MeshInputsChanged() override;
    bool RenderScaleMatters(float oldScale, float newScale) const override;

  private:
    struct Inputs {
        std::string text;
        Font* font;
        int fontSize;
        FontStyle fontStyle;
        float lineSpacing;
        TextAnchor alignment;
        HorizontalWrapMode horizontalOverflow;
        VerticalWrapMode verticalOverflow;
        bool bestFit;
        int minSize, maxSize;
        float sizeScale;
        bool operator==(const Inputs&) const = default;
    };
    Inputs CurrentInputs() const;
    struct Measure {
        bool valid = false;
        Inputs inputs{};
        float width = 0;
        float preferredWidth = 0, preferredHeight = 0;
    };
    const Measure& Measured() const;
    mutable Measure measure_;
    Font* EffectiveFont() const;
    // A size of the fields above as drawn (times sizeScale).
    static int Scaled(int size);
    bool bold() const {
        return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    }

    Inputs built_{};
    // The face the mesh was built with; counted as its user, so it is not freed under us.
    void UseRasterFace(FontFace* face);
    FontFace* rasterFace_ = nullptr;
    std::uint64_t builtGeneration_ = 0;
    // The raster face for the mesh about to be built at renderScale(); while the scale keeps
    // changing, a shared face of the coarse ladder, and the exact one once it has rested.
    FontFace* ChooseRasterFace(Font& font, float size);
    float builtScale_ = 0;    // renderScale() of the last mesh; 0 before the first
    TaskId settleTimer_ = 0;
    int usedSize_ = 0;
    int lineCount_ = 0;
};

}  // namespace brenvik
