#pragma once
// The accessibility section of the settings popup: one switch per option (larger text,
// reduced motion, high contrast), each saved and applied as it is flipped. A switch says
// "ON" or "OFF" in words beside its knob, so its state is never told by colour alone.
#include "platform/game_object.h"

namespace brenvik {

class Toggle;

struct AccessibilitySection {
    GameObject* root = nullptr;
    Toggle* largeText = nullptr;
    Toggle* reducedMotion = nullptr;
    Toggle* highContrast = nullptr;
};

// Builds the section (a title and three rows, 760 x 420) under parent, showing the current
// options. Switch objects are named "LargeTextToggle", "ReducedMotionToggle" and
// "HighContrastToggle".
AccessibilitySection BuildAccessibilitySection(GameObject& parent);

}  // namespace brenvik
