#pragma once
// Small conversions between the coordinate spaces of UI rectangles, for things that fly from
// one part of the screen to another.
#include "platform/geometry.h"

namespace brenvik {

class RectTransform;

namespace Utilities {

// The centre of `from`'s rectangle, expressed in `to`'s own (local) space.
Vector2 SwitchToRectTransform(const RectTransform& from, const RectTransform& to);
// A canvas point expressed in `to`'s own space.
Vector2 SwitchToRectTransform(Vector2 canvasPoint, const RectTransform& to);
// The anchored position that puts `child`'s pivot on a point of its parent's own space.
Vector2 AnchoredPositionFor(const RectTransform& child, Vector2 parentPoint);
// The axis-aligned canvas-space box around a rectangle (scale and rotation included).
Rect WorldRect(const RectTransform& rect);

}  // namespace Utilities
}  // namespace brenvik
