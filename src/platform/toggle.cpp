/*
 * Both setters store the value before calling UpdateGraphic, so listeners that SetIsOn calls
 * already see the new state and check mark; setting the present value again raises nothing.
 */
#include "platform/toggle.h"

#include "platform/graphic.h"

namespace brenvik {

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    UpdateGraphic();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace brenvik
