/*
 * Answers layout questions about an object by scanning its components for the layout interfaces.
 * The size queries pick a getter for the axis and pass it to LayoutProperty, which settles which
 * component's value counts. Disabled or inactive components are passed over throughout.
 */
#include "platform/layout_element.h"

#include <algorithm>
#include <climits>

#include "platform/rect_transform.h"

namespace brenvik {

namespace {
// The value of the highest-priority active element that has one (>= 0); ties take the largest.
template <class Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float fallback) {
    float value = fallback;
    int maxPriority = INT_MIN;
    for (auto& c : rect.gameObject().components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->isActiveAndEnabled()) continue;
        int priority = e->LayoutPriority();
        if (priority < maxPriority) continue;
        float prop = get(*e);
        // Skipped before maxPriority rises, so an element without an opinion cannot hide a lower
        // one. Priority 0 with 50 and priority 1 with -1 give 50; if the second reports 30, the
        // result is 30.
        if (prop < 0) continue;
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
        } else if (prop > value) {
            value = prop;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.LayoutMinWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.LayoutMinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float pref =
        axis == 0 ? LayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.LayoutPreferredWidth(); }, 0)
                  : LayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.LayoutPreferredHeight(); }, 0);
    // Min and preferred may come from different components, so a min of 80 lifts a preferred of 50
    // to 80.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0
               ? LayoutProperty(
                     rect, [](const ILayoutElement& e) { return e.LayoutFlexibleWidth(); }, 0)
               : LayoutProperty(
                     rect, [](const ILayoutElement& e) { return e.LayoutFlexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const GameObject& obj) {
    for (auto& c : obj.components()) {
        auto* ig = dynamic_cast<ILayoutIgnorer*>(c.get());
        // One active ignorer that says yes is enough; the others cannot veto it.
        if (ig && c->isActiveAndEnabled() && ig->IgnoresLayout()) return true;
    }
    return false;
}

}  // namespace brenvik
