/*
 * Turns pointer events and the interactable state into a tint on the target graphic. The handlers
 * record pressed and inside flags, and UpdateTint derives the colour from them afresh. LateUpdate
 * repeats this because interactable or a CanvasGroup can change without a pointer event.
 */
#include "platform/selectable.h"

#include "platform/graphic.h"

namespace brenvik {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroups::Interactable(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    UpdateTint();
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    UpdateTint();
}

void Selectable::LateUpdate() {
    UpdateTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    UpdateTint();
}

// Not gated by IsInteractable, unlike the press, so a widget switched off while held still drops
// its pressed state.
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    if (!tintTransition || !targetGraphic) return;
    Color c = colors.normalColor;
    // The order is the priority: a pressed widget stays in its pressed colour even after the
    // pointer leaves it.
    if (!IsInteractable())
        c = colors.disabledColor;
    else if (pointerDown_)
        c = colors.pressedColor;
    else if (pointerInside_)
        c = colors.highlightedColor;
    float m = colors.colorMultiplier;
    targetGraphic->tint = {c.r * m, c.g * m, c.b * m, c.a * m};
}

}  // namespace brenvik
