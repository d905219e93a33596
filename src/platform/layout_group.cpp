/*
 * Arranges child rectangles in a row, a column or a grid, working on one axis at a time. The
 * Calculate methods derive the group's own size figures from its children; the SetLayout methods
 * then fit the children into the rectangle the group really has. The horizontal calculation has to
 * run first, because it rebuilds rectChildren_, which the other steps walk. Rows and columns share
 * CalcAlongAxis and SetChildrenAlongAxis, with isVertical telling them apart, and the totals
 * stored by the first feed the second. The grid instead works from a fixed cell size and places
 * its cells only in the vertical pass.
 */
#include "platform/layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/rect_transform.h"

namespace brenvik {

namespace {
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
}  // namespace

// ---- LayoutGroup ----

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list holds plain pointers to the children's transforms and is not refreshed until the
    // next horizontal calculation, so a child added, removed or deactivated since then is not
    // reflected in it.
    rectChildren_.clear();
    for (GameObject* child : gameObject().children()) {
        if (!child->activeInHierarchy() || LayoutUtility::IgnoresLayout(*child)) continue;
        rectChildren_.push_back(&child->transform());
    }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = AxisOf(transform().rect().size(), axis);
    // In a width of 200 with 10 of padding on each side, content of 100 leaves a surplus of 80, so
    // centred content starts at 10 + 40 = 50. Content that is too large makes the surplus
    // negative: at 220 the start is 10 - 20 = -10, and it spills over evenly on both sides.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// The totals include padding; SetChildrenAlongAxis counts on that when it compares them with the
// full size of the group.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                    float scaleFactor) {
    // With both anchors on the same point, sizeDelta is the child's size itself rather than a
    // difference from its parent's.
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    Axis(child.sizeDelta, axis) = size;
    float pivot = AxisOf(child.pivot, axis);
    // The position is that of the pivot, and y grows upward while pos counts down from the top,
    // hence the minus signs and 1 - pivot. For pos 10, size 40 and pivot 0.5, x becomes 30 and y
    // becomes -30. The scale only changes the distance from edge to pivot, as sizeDelta stays
    // unscaled.
    Axis(child.anchoredPosition, axis) =
        axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor;
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos,
                                            float scaleFactor) {
    SetChildAlongAxis(child, axis, pos, AxisOf(child.sizeDelta, axis), scaleFactor);
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
    // A child whose size is not controlled has min equal to preferred, so the interpolation in
    // SetChildrenAlongAxis cannot shrink its slot.
    if (!controlSize) {
        min = AxisOf(child.sizeDelta, axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Lifts a child with no flexible size to a share of 1, while one that asks for 3 keeps its 3.
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the line of children: x for a column, y for a row. There the
    // largest child decides; along the line the children add up.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            float s = AxisOf(child->localScale, axis);
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added one spacing, but gaps lie only between children. Three children of 50 with
    // spacing 10 and padding 20 make 20 + 3 * 60 - 10 = 190. An empty group has no gap to take
    // back.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = AxisOf(transform().rect().size(), axis);
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());

    if (alongOtherAxis) {
        for (RectTransform* child : rectChildren_) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = useScale ? AxisOf(child->localScale, axis) : 1;
            // Each child is fitted on its own across the line. With size 200 and padding 20, the
            // inner size is 180: a child with min 50 and preferred 100 gets 100, or 180 if it is
            // flexible. With an inner size of 30 it still gets its 50. The inner max calls keep
            // the upper bound from falling below min, which std::clamp requires.
            float required = std::clamp(
                innerSize, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                // The child keeps its own size and is aligned inside the slot: 80 in a slot of
                // 180, centred, moves in by 50.
                float offsetInCell = (required - AxisOf(child->sizeDelta, axis)) * alignment;
                SetChildPositionAlongAxis(*child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    const float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        // With nothing flexible, the whole run is shifted by the alignment; padding is taken off
        // because GetStartOffset adds it again. Otherwise the surplus is split per unit of
        // flexibility: 60 left over for a total of 3 gives 20 per unit.
        if (totalFlexible_[axis] == 0)
            pos = GetStartOffset(axis, totalPreferred_[axis] -
                                           (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (totalFlexible_[axis] > 0)
            itemFlexibleMultiplier = surplus / totalFlexible_[axis];
    }
    // How far children grow from min towards preferred. Totals of 100 and 200 in a size of 150
    // give 0.5, so a child with min 20 and preferred 60 gets 40. Equal totals are skipped to avoid
    // dividing by zero.
    float minMaxLerp = 0;
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp = Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = useScale ? AxisOf(child->localScale, axis) : 1;
        float childSize = min + (preferred - min) * minMaxLerp;
        // The multiplier is above zero only when there is a surplus, so flexible space comes on
        // top of the preferred size.
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - AxisOf(child->sizeDelta, axis)) * alignment;
            SetChildPositionAlongAxis(*child, axis, pos + offsetInCell, scale);
        }
        // The next child starts after the scaled size, since that is the room this one takes up in
        // the group.
        pos += childSize * scale + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come before CalcAlongAxis, which would otherwise total the previous list of children.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Collects the children first, as in the horizontal group.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// ---- GridLayoutGroup ----

namespace {
// Rounds up, so 7 children in rows of 3 need (7 + 2) / 3 = 3 rows; no children need none.
int CeilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren_.size());
    const int fixed = std::max(1, constraintCount);
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, fixed);
    } else {
        // A free grid can shrink to one column but prefers a roughly square shape: 10 children ask
        // for ceil(3.16) = 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // Each column brings a spacing and the last one is taken back: 4 columns of 100 with spacing
    // 10 make 4 * 110 - 10 = 430, plus padding. The flexible value of -1 means no opinion, so
    // LayoutProperty passes over it.
    SetLayoutInputForAxis(padding.horizontal() +
                              (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          padding.horizontal() +
                              (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) -
                              spacing.x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren_.size());
    const int fixed = std::max(1, constraintCount);
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, fixed);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = fixed;
    } else {
        // The row count depends on the group's actual width, so that must be settled before this
        // runs.
        float width = transform().rect().width;
        // One spacing is added because the last column needs no gap after it. An inner width of
        // 320 holds (320 + 10) / 110 = 3 columns of 100 with spacing 10; the 0.001 keeps such an
        // exact fit from being rounded down to 2.
        int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        minRows = CeilDiv(count, cellCountX);
    }
    float minSpace =
        padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes only on the horizontal pass; positions need the final height.
        for (RectTransform* child : rectChildren_) {
            child->anchorMin = {0, 1};
            child->anchorMax = {0, 1};
            child->sizeDelta = cellSize;
        }
        return;
    }
    // Beyond this point count is an upper bound for std::clamp with a lower bound of 1, so zero
    // must not get through.
    if (count == 0) return;
    const Vector2 size = transform().rect().size();
    const int fixed = std::max(1, constraintCount);
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = fixed;
        if (count > cellCountX) cellCountY = CeilDiv(count, cellCountX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = fixed;
        if (count > cellCountY) cellCountX = CeilDiv(count, cellCountY);
    } else {
        cellCountX = cellSize.x + spacing.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor(
                                           (size.x - padding.horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor(
                                           (size.y - padding.vertical() + spacing.y + 0.001f) /
                                           (cellSize.y + spacing.y))));
    }
    // Follows the order of Corner: odd values are on the right, and values from 2 up are at the
    // bottom. LowerLeft is 2, giving 0 for x and 1 for y.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    // The actual counts cover the cells in use, not all that would fit, so that alignment centres
    // what is there. Two children in a grid five columns wide count as 2 columns and 1 row.
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, CeilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, CeilDiv(count, cellsPerMainAxis));
    }
    // Padding is left out here because GetStartOffset adds it.
    Vector2 required{
        static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
        static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // Cells fill along the start axis first: with 3 columns, child 4 lands in column 1 of
            // row 1, counting from 0.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Starting from the right or the bottom mirrors the index within the used cells: of 3
        // columns, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        // Both axes are written here, as the horizontal pass left the positions alone.
        SetChildAlongAxis(*rectChildren_[static_cast<size_t>(i)], 0,
                          start.x + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
        SetChildAlongAxis(*rectChildren_[static_cast<size_t>(i)], 1,
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
    }
}

}  // namespace brenvik
