/*
 * Real clicks and scripted presses pass the same interactable check before onClick fires.
 */
#include "platform/button.h"

namespace brenvik {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace brenvik
