/*
 * Resizes an object's own rectangle to the minimum or preferred size of its layout, each axis
 * separately. An unconstrained axis keeps its size.
 */
#include "platform/content_size_fitter.h"

#include "platform/rect_transform.h"

namespace brenvik {

namespace {
void Fit(RectTransform& rect, ContentSizeFitter::FitMode mode, int axis) {
    if (mode == ContentSizeFitter::FitMode::Unconstrained) return;
    float size = mode == ContentSizeFitter::FitMode::MinSize
                     ? LayoutUtility::GetMinSize(rect, axis)
                     : LayoutUtility::GetPreferredSize(rect, axis);
    // Axis 0 is the width, so the flag is true for horizontal and false for vertical.
    rect.SetSizeWithCurrentAnchors(axis == 0, size);
}
}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(transform(), horizontalFit, 0);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(transform(), verticalFit, 1);
}

}  // namespace brenvik
