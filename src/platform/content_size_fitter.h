#pragma once
// Sizes its own rectangle to the min or preferred size its layout elements report (for
// example a Text's text extent or a layout group's content). Sizes along the current anchors,
// so the pivot stays put.
#include "platform/layout_element.h"

namespace brenvik {

class ContentSizeFitter : public Component, public ILayoutSelfController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace brenvik
