/*
 * Shrinks an object evenly until it fits its parent.
 */
#include "playfield/scale_to_fit.h"

#include <algorithm>

#include "platform/rect_transform.h"

namespace brenvik {

void ScaleToFit::Apply() {
    RectTransform& rect = transform();
    Vector2 own = rect.size();
    Rect parent = rect.ParentRect();
    float s = 1;
    // A zero-sized axis is skipped to avoid dividing by zero. A 400 by 100 object in a 200 by 200
    // parent gets 0.5.
    if (own.x > 0) s = std::min(s, parent.width / own.x);
    if (own.y > 0) s = std::min(s, parent.height / own.y);
    s = std::max(s, 0.0f);
    rect.localScale = {s, s};
}

}  // namespace brenvik
