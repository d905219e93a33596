#pragma once
// Clips what this object and its descendants draw, and where they can be hit, to its rectangle
// (the screen-aligned bounding box when rotated). Nested masks intersect. Used by scroll views.
#include "platform/game_object.h"

namespace brenvik {

class RectMask : public Component {
  public:
    // Extra pixels kept around the rectangle (negative shrinks it).
    float padding = 0;
};

}  // namespace brenvik
