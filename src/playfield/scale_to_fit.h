#pragma once
// Keeps a rectangle inside its parent by uniform scale: min(1, parent width / own width,
// parent height / own height). It shrinks content that is too big and never enlarges.
// Runs in the layout pass after the object's size fitter (add it after the fitter), so the
// scale matches the size of the same frame.
#include "platform/layout_element.h"

namespace brenvik {

class ScaleToFit : public Component, public ILayoutSelfController {
  public:
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override { Apply(); }
    // Sets the scale from the current sizes.
    void Apply();
};

}  // namespace brenvik
