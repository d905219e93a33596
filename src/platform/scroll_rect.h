#pragma once
// A scroll view: drags move `content` inside `viewport` (this object's rectangle when left
// empty; give it a RectMask to clip). Movement stops at the content's edges (Clamped), springs
// back from beyond them (Elastic) or is free (Unrestricted); after a release the content keeps
// gliding (inertia) and slows down by decelerationRate per second. Motion is stepped by the
// scene clock in LateUpdate.
#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/input.h"

namespace brenvik {

class RectTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of speed kept after one second
    float scrollSensitivity = 40;     // canvas units per wheel step
    // Raised with the normalized position whenever the content moves.
    Event<Vector2> onValueChanged;

    // 0 = bottom (left), 1 = top (right); 0 too when the content fits the viewport.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    // A drag cut short by hiding the view must not leave it "dragging" (no spring-back).
    void OnDisable() override {
        dragging_ = false;
        velocity_ = {};
    }

  private:
    RectTransform& ViewRect() const;
    // Content bounds and view bounds in the viewport's local space.
    void Bounds(Rect& view, Rect& contentBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 anchored);
    void SetNormalized(float value, int axis);
    float Normalized(int axis) const;

    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStart_;
    Vector2 velocity_;
    Vector2 prevPosition_;
};

}  // namespace brenvik
