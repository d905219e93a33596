/*
 * Turns key presses into letter wheel actions. OnEnable registers OnKey with the event system and
 * OnDisable removes it; handler_ holds the registration in between, and 0 means none. OnKey first
 * asks WheelReachable, then reports whether the key was used, which is separate from whether the
 * selection changed.
 */
#include "playfield/keyboard_play.h"

#include "platform/input.h"
#include "platform/rect_transform.h"
#include "playfield/letter_wheel.h"

namespace brenvik {

void KeyboardPlay::OnEnable() {
    EventSystem* events = EventSystem::Instance();
    // A second enable must not register the handler twice.
    if (!events || handler_) return;
    handler_ = events->AddKeyHandler([this](const std::string& key) { return OnKey(key); });
}

void KeyboardPlay::OnDisable() {
    if (!handler_) return;
    if (EventSystem* events = EventSystem::Instance()) events->RemoveKeyHandler(handler_);
    handler_ = 0;
}

bool KeyboardPlay::WheelReachable() const {
    EventSystem* events = EventSystem::Instance();
    if (!wheel || !wheel->isActiveAndEnabled() || !events) return false;
    const RectTransform& rect = wheel->transform();
    const Vector2 centre = events->screenMapping().CanvasToScreen(
        rect.WorldMatrix().Apply(rect.rect().center()));
    GameObject* top = events->RaycastTop(centre);
    // The hit may be a child such as the disc, so the nearest wheel above it is compared.
    return top && top->GetComponentInParent<LetterWheel>() == wheel;
}

bool KeyboardPlay::OnKey(const std::string& key) {
    if (!WheelReachable()) return false;
    LetterWheel& w = *wheel;
    bool changed = false;
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') {
        changed = w.TypeLetter(key[0]);  // a letter not on the wheel changes nothing
    } else if (key == "backspace") {
        changed = w.TakeBackLetter();
    } else if (key == "enter") {
        changed = w.SubmitSelection();
    } else if (key == "space") {
        w.Scramble();
        return true;
    } else if (key == "escape") {
        if (!w.ClearTypedSelection()) return escapeFallback && escapeFallback();
        changed = true;
    } else {
        return false;
    }
    // Enter with nothing typed is still used up, but raises no event.
    if (changed) onTyped.Invoke();
    return true;
}

}  // namespace brenvik
