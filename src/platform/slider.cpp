/*
 * Keeps a value within a range and shows it by moving the anchors of the fill and handle
 * rectangles. Pointer presses and drags become a fraction of the track, which SetNormalizedValue
 * maps onto the range. Value changes end in Set, which stores the value, updates the visuals and
 * then notifies if asked.
 */
#include "platform/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/rect_transform.h"

namespace brenvik {

void Slider::Awake() {
    Selectable::Awake();
    // Brings the initial value into range and places the visuals without telling listeners.
    Set(value_, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A range running backwards works: from 10 to 0, a value
    // of 2.5 gives 0.75.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, because the range or direction may have changed; it
    // precedes the event so listeners see the slider up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto setAxis = [axis](Vector2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (fillRect) {
        Vector2 mn{0, 0}, mx{1, 1};
        // The fill grows from the end where the value is lowest: reversed at t = 0.25 it spans
        // 0.75 to 1.
        if (reversed)
            setAxis(mn, 1 - t);
        else
            setAxis(mx, t);
        fillRect->anchorMin = mn;
        fillRect->anchorMax = mx;
    }
    if (handleRect) {
        Vector2 mn{0, 0}, mx{1, 1};
        float at = reversed ? 1 - t : t;
        // Equal anchors on the sliding axis pin the handle to one point, while the other axis
        // stays stretched across the parent.
        setAxis(mn, at);
        setAxis(mx, at);
        handleRect->anchorMin = mn;
        handleRect->anchorMax = mx;
    }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
    // The track is the handle's (or fill's) parent rectangle, else the slider itself.
    RectTransform* track = &transform();
    if (handleRect && handleRect->parentTransform())
        track = handleRect->parentTransform();
    else if (fillRect && fillRect->parentTransform())
        track = fillRect->parentTransform();
    auto local = ScreenPointToLocalPointInRectangle(*track, e.position, e.mapping);
    if (!local) return;
    Rect r = track->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float len = vertical ? r.height : r.width;
    if (len <= 0) return;
    // Measured from the rectangle's own edge: with r.x = -100, width 200 and local x = 50, t is
    // 0.75, or 0.25 once reversed.
    float t = vertical ? (local->y - r.y) / len : (local->x - r.x) / len;
    t = std::clamp(t, 0.f, 1.f);
    SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateFromPointer(e);
}

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateFromPointer(e);
}

}  // namespace brenvik
