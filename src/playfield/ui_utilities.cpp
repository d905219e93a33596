/*
 * Converts points and boxes between a rectangle's local space, its parent's space and the canvas;
 * the rectangle overload goes by way of the canvas point of the source's centre.
 */
#include "playfield/ui_utilities.h"

#include <algorithm>

#include "platform/rect_transform.h"

namespace brenvik::Utilities {

Vector2 SwitchToRectTransform(const RectTransform& from, const RectTransform& to) {
    return SwitchToRectTransform(from.WorldMatrix().Apply(from.rect().center()), to);
}

Vector2 SwitchToRectTransform(Vector2 canvasPoint, const RectTransform& to) {
    return to.WorldToLocal(canvasPoint);
}

Vector2 AnchoredPositionFor(const RectTransform& child, Vector2 parentPoint) {
    // With fixed anchors the two positions differ by a constant, so the same shift serves both:
    // anchored 10, local 30 and target 50 give 30.
    return child.anchoredPosition + (parentPoint - child.localPosition());
}

Rect WorldRect(const RectTransform& rect) {
    Vector2 c[4];
    rect.GetWorldCorners(c);
    // Starting from a corner, not from 0, keeps the origin out of the box.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace brenvik::Utilities
