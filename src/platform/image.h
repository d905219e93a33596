#pragma once
// An image widget: a sprite (texture) or a solid colour, tinted by `color`, as a plain
// rectangle, a rounded rectangle or a disc (procedural meshes with a one-pixel soft edge).
// Its preferred size is the sprite's size in pixels (0 without a sprite).
#include <memory>

#include "platform/graphic.h"
#include "platform/layout_element.h"

namespace brenvik {

class Texture;

class Image : public Graphic, public ILayoutElement {
  public:
    enum class Shape { Rectangle, RoundedRectangle, Circle };
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Texture> sprite;  // nullptr: solid colour
    Shape shape = Shape::Rectangle;
    float cornerRadius = 0;  // RoundedRectangle, in local units (clamped to half the side)
    int cornerSegments = 8;  // least triangles per rounded corner (more for a large one)
    // Fit the sprite inside the rectangle keeping its aspect ratio (centred).
    bool preserveAspect = false;
    // Filled: only fillAmount (0..1) of the image is drawn: from the left (Horizontal), from
    // the bottom (Vertical) or clockwise from the top (Radial360; fillClockwise false turns
    // the other way). Radial fill draws the circle of a Circle, the box otherwise.
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;

    // Sets sizeDelta so the rectangle has the sprite's pixel size.
    void SetNativeSize();

    Texture* mainTexture() const override { return sprite.get(); }
    void OnPopulateMesh(MeshBuilder& mb) override;
    bool RaycastLocal(Vector2 localPoint) const override;

    float LayoutMinWidth() const override { return 0; }
    float LayoutPreferredWidth() const override;
    float LayoutMinHeight() const override { return 0; }
    float LayoutPreferredHeight() const override;

  protected:
    bool MeshInputsChanged() override;
    bool RenderScaleMatters(float oldScale, float newScale) const override;

  private:
    struct Inputs {
        Texture* sprite;
        Shape shape;
        float cornerRadius;
        int cornerSegments;
        bool preserveAspect;
        Type type;
        FillMethod fillMethod;
        float fillAmount;
        bool fillClockwise;
        bool operator==(const Inputs&) const = default;
    };
    Inputs CurrentInputs() const;
    Rect DrawRect() const;  // rect() after preserveAspect
    Inputs built_{};
};

}  // namespace brenvik
