#pragma once
// A horizontal (or vertical) slider: pressing or dragging on it sets `value` from the pointer
// position along the handle's track; fillRect and handleRect follow the value through their
// anchors (the fill stretches from the start, the handle sits at the value).
#include "platform/event.h"
#include "platform/selectable.h"

namespace brenvik {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to [minValue, maxValue] (rounded with wholeNumbers); raises onValueChanged on
    // change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

  private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& e);
    float value_ = 0;
};

}  // namespace brenvik
