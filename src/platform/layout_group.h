#pragma once
// Layout groups place their active children (those not ignoring layout), in sibling order,
// inside their own rectangle minus padding. Placed children get anchors and pivot-relative
// positions measured from the group's top-left corner (anchorMin = anchorMax = (0,1)), as
// the conventions of the component engine our content follows; their pivots are kept.
// Groups also report min/preferred/flexible sizes computed from their children, so a
// ContentSizeFitter on the group can size it to its content.
#include <vector>

#include "platform/geometry.h"
#include "platform/layout_element.h"

namespace brenvik {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float LayoutMinWidth() const override { return totalMin_[0]; }
    float LayoutPreferredWidth() const override { return totalPreferred_[0]; }
    float LayoutFlexibleWidth() const override { return totalFlexible_[0]; }
    float LayoutMinHeight() const override { return totalMin_[1]; }
    float LayoutPreferredHeight() const override { return totalPreferred_[1]; }
    float LayoutFlexibleHeight() const override { return totalFlexible_[1]; }

    void CalculateLayoutInputHorizontal() override;  // collects the children to lay out
    // The children the last calculation took part in the layout.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

  protected:
    float AlignmentOnAxis(int axis) const;
    // Offset from the top-left (axis 0: from left, axis 1: down from top) at which content of
    // the given size starts, honouring padding and childAlignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Places child along axis at pos (from the top-left) with size (scaled by scaleFactor).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                  float scaleFactor = 1);
    // Same, keeping the child's own size on that axis.
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos,
                                          float scaleFactor = 1);

    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

// Shared body of the horizontal and vertical groups: children in a row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    // Give children extra space (flexible at least 1) along each axis.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // Set children's sizes (from their min/preferred/flexible) instead of keeping sizeDelta.
    bool childControlWidth = true;
    bool childControlHeight = true;
    // Account for children's local scale when sizing and spacing.
    bool childScaleWidth = false;
    bool childScaleHeight = false;

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand,
                       float& min, float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Children in cells of a fixed size, filling rows (or columns) from startCorner.
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // columns or rows for the fixed constraints (at least 1)

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;  // sizes the cells
    void SetLayoutVertical() override;    // places them

  private:
    void SetCellsAlongAxis(int axis);
};

}  // namespace brenvik
