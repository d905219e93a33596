/*
 * Turns drags, wheel steps and normalized positions into changes of the content's anchored
 * position. The drag and wheel handlers propose a position, ask CalculateOffset how far it would
 * pull an edge of the content inside the view, and hand the result to SetContentPosition, which
 * writes it and raises the event. Bounds supplies the geometry in the viewport's local space.
 * LateUpdate shares dragging_ and velocity_ with the handlers: it measures speed during a drag and
 * moves the content by it afterwards. OnDrag does nothing until OnBeginDrag has succeeded.
 */
#include "platform/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rect_transform.h"
#include "platform/scene.h"

namespace brenvik {

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The result keeps the sign of the stretch and stays below viewSize. A stretch of 100 in a view of
// 1000 gives (1 - 1 / 1.055) * 1000, about 52, and a stretch of 1000 gives about 355.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretching < 0 ? -1.f : 1.f;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// One step of a critically damped spring. The velocity is both read and updated, so the caller
// must carry it from frame to frame. The polynomial in e stands in for exp(omega * dt) and keeps
// long frames stable.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step went past the target: on the way from 0 to 10, an out of 10.4 becomes 10.
    // The velocity is dropped too, so the next step does not swing on.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}
}  // namespace

RectTransform& ScrollRect::ViewRect() const {
    return viewport ? *viewport : transform();
}

void ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    RectTransform& v = ViewRect();
    view = v.rect();
    if (!content) {
        contentBounds = view;
        return;
    }
    // The content may be scaled or rotated against the viewport, so all four corners are mapped
    // and the box around them is used.
    Affine2D m = v.WorldMatrix().Inverse() * content->WorldMatrix();
    Rect r = content->rect();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 c : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()},
                      Vector2{r.xMax(), r.yMax()}, Vector2{r.xMax(), r.yMin()}}) {
        Vector2 p = m.Apply(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    contentBounds = {x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view behaves as if it filled the view (around its pivot).
    for (int axis = 0; axis < 2; ++axis) {
        // A view 1000 high over content 600 high leaves an excess of 400. With pivot.y 1 the
        // bounds move down by 400, so the top edge stays and the padding lies below; with pivot.y
        // 0 it lies above.
        float excess = At(view.size(), axis) - At(contentBounds.size(), axis);
        if (excess <= 0) continue;
        float pivot = At(content->pivot, axis);
        if (axis == 0) {
            contentBounds.x -= excess * pivot;
            contentBounds.width = view.width;
        } else {
            contentBounds.y -= excess * pivot;
            contentBounds.height = view.height;
        }
    }
}

// Returns the correction to add after a move by delta so that the content covers the view again; a
// locked axis gets none. With the view at 0 to 1000 and the content at -500 to 1500, a delta.x of
// 600 puts the left edge at 100 and gives -100.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, cb;
    Bounds(view, cb);
    if (horizontal) {
        float minOffset = view.xMin() - (cb.xMin() + delta.x);
        float maxOffset = view.xMax() - (cb.xMax() + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.yMin() - (cb.yMin() + delta.y);
        float maxOffset = view.yMax() - (cb.yMax() + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    // Writing an equal position would raise the event for a move that did not happen.
    if (!content || content->anchoredPosition == anchored) return;
    content->anchoredPosition = anchored;
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

float ScrollRect::Normalized(int axis) const {
    Rect view, cb;
    Bounds(view, cb);
    float cs = At(cb.size(), axis), vs = At(view.size(), axis);
    float vmin = At(view.min(), axis), cmin = At(cb.min(), axis);
    // Keeps the division below away from a zero range. Otherwise content 3000 high in a view of
    // 1000, with 500 hidden below, gives 500 / 2000 = 0.25.
    if (cs <= vs) return vmin > cmin ? 1.f : 0.f;
    return (vmin - cmin) / (cs - vs);
}

void ScrollRect::SetNormalized(float value, int axis) {
    if (!content) return;
    Rect view, cb;
    Bounds(view, cb);
    float hidden = At(cb.size(), axis) - At(view.size(), axis);
    // The inverse of Normalized: with 2000 hidden and a value of 0.25, the content's lower edge
    // belongs 500 below the view's.
    float targetMin = At(view.min(), axis) - value * hidden;
    Vector2 pos = content->anchoredPosition;
    float next = At(pos, axis) + targetMin - At(cb.min(), axis);
    if (std::fabs(At(pos, axis) - next) > 0.01f) {
        At(pos, axis) = next;
        SetContentPosition(pos);
        At(velocity_, axis) = 0;
    }
}

float ScrollRect::verticalNormalizedPosition() const {
    return Normalized(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalized(value, 1);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return Normalized(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalized(value, 0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    // Measured in the viewport, not in the content, because the content moves under the pointer
    // during the drag.
    auto local = ScreenPointToLocalPointInRectangle(ViewRect(), e.position, e.mapping);
    if (!local) return;
    dragging_ = true;
    pointerStartLocal_ = *local;
    contentStart_ = content->anchoredPosition;
    velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    auto local = ScreenPointToLocalPointInRectangle(ViewRect(), e.position, e.mapping);
    if (!local) return;
    // Counted from the start of the drag rather than from the last event, so rounding does not add
    // up.
    Vector2 pos = contentStart_ + (*local - pointerStartLocal_);
    if (!horizontal) pos.x = content->anchoredPosition.x;
    if (!vertical) pos.y = content->anchoredPosition.y;
    Vector2 offset = CalculateOffset(pos - content->anchoredPosition);
    if (movementType == MovementType::Clamped) {
        pos += offset;
    } else if (movementType == MovementType::Elastic) {
        Rect view, cb;
        Bounds(view, cb);
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vector2 d = e.scrollDelta;
    d.y = -d.y;
    if (vertical && !horizontal) {
        // A one-axis view takes the stronger wheel direction. If only vertical is set, a
        // scrollDelta of (3, 1) becomes (3, -1) and then moves the content by 3 steps in y.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    Vector2 pos = content->anchoredPosition + d * scrollSensitivity;
    // Elastic views are held at the edge here as well, so the wheel does not overshoot.
    if (movementType != MovementType::Unrestricted)
        pos += CalculateOffset(pos - content->anchoredPosition);
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = static_cast<float>(scene().clock().deltaTime());
    // Without elapsed time there is no speed to measure, and the division by dt below would fail.
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        scene().RequestFrame();  // gliding or springing back: keep the frames coming
        Vector2 pos = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float v = At(velocity_, axis);
                At(pos, axis) =
                    SmoothDamp(At(pos, axis), At(pos, axis) + At(offset, axis), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
                At(velocity_, axis) = v;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 60 frames a second
                // the default rate keeps about 0.967 of the speed per frame. Speeds under 1 become
                // 0, which lets the requested frames end.
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                At(pos, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            pos += CalculateOffset(pos - content->anchoredPosition);
        SetContentPosition(pos);
    }
    if (dragging_ && inertia) {
        // Blending smooths out uneven pointer events: a frame of 1/60 second counts for a sixth,
        // and one of 0.1 second or more replaces the old speed.
        Vector2 v = (content->anchoredPosition - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, v, std::min(1.f, dt * 10));
    }
    prevPosition_ = content->anchoredPosition;
}

}  // namespace brenvik
