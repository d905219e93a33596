#pragma once
// What the automatic layout knows about an object: the min / preferred / flexible sizes its
// components report (ILayoutElement), whether it takes part at all (ILayoutIgnorer), and the
// components that size or place rectangles (ILayoutController). See layout_pass.h for when
// each is called. Sizes are in the object's local units; a negative value means "no opinion".
#include "platform/game_object.h"

namespace brenvik {

class RectTransform;

// Nine reference points of a rectangle, rows top to bottom (text alignment, child alignment).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    // Bottom-up calculation hooks, horizontal before vertical (the vertical one may depend on
    // the width the parent gave this object).
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float LayoutMinWidth() const { return -1; }
    virtual float LayoutPreferredWidth() const { return -1; }
    virtual float LayoutFlexibleWidth() const { return -1; }
    virtual float LayoutMinHeight() const { return -1; }
    virtual float LayoutPreferredHeight() const { return -1; }
    virtual float LayoutFlexibleHeight() const { return -1; }
    // Among an object's elements, the highest priority with a value (>= 0) wins.
    virtual int LayoutPriority() const { return 0; }
};

class ILayoutIgnorer {
  public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoresLayout() const = 0;
};

// Top-down hooks: size this object (self controllers, run first) or place its children.
class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
class ILayoutSelfController : public ILayoutController {};

// Overrides the sizes an object reports to its layout group, or takes it out of the layout.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
  public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;

    bool IgnoresLayout() const override { return ignoreLayout; }
    float LayoutMinWidth() const override { return minWidth; }
    float LayoutPreferredWidth() const override { return preferredWidth; }
    float LayoutFlexibleWidth() const override { return flexibleWidth; }
    float LayoutMinHeight() const override { return minHeight; }
    float LayoutPreferredHeight() const override { return preferredHeight; }
    float LayoutFlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};

// Combined sizes of an object over all its active layout elements (axis 0 = x, 1 = y): min
// defaults to 0; preferred is at least min; flexible defaults to 0.
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
inline float GetMinWidth(const RectTransform& r) {
    return GetMinSize(r, 0);
}
inline float GetPreferredWidth(const RectTransform& r) {
    return GetPreferredSize(r, 0);
}
inline float GetFlexibleWidth(const RectTransform& r) {
    return GetFlexibleSize(r, 0);
}
inline float GetMinHeight(const RectTransform& r) {
    return GetMinSize(r, 1);
}
inline float GetPreferredHeight(const RectTransform& r) {
    return GetPreferredSize(r, 1);
}
inline float GetFlexibleHeight(const RectTransform& r) {
    return GetFlexibleSize(r, 1);
}
// True when an enabled ILayoutIgnorer on obj says so.
bool IgnoresLayout(const GameObject& obj);
}  // namespace LayoutUtility

}  // namespace brenvik
