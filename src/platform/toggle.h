#pragma once
// An on/off switch: each click flips isOn and raises onValueChanged(isOn); `graphic` (the
// check mark) is enabled exactly while it is on.
#include "platform/event.h"
#include "platform/selectable.h"

namespace brenvik {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Graphic* graphic = nullptr;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void OnPointerClick(PointerEventData& e) override;

  private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace brenvik
