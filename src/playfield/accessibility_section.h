#pragma once
// The accessibility section of the settings popup: one switch per option (larger text,
// reduced motion, high contrast), each saved and applied as it is flipped. A switch says
// "ON" or "OFF" in words beside its knob, so its state is never told by colour alone.
#include <functional>
#include <string>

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

// One row of a settings section: a caption and an on/off switch named name that says "ON" or
// "OFF" beside its knob, at y (from the top of parent, 760 wide). changed runs on every flip.
Toggle& MakeSettingsSwitchRow(GameObject& parent, const std::string& name, const std::string& label, float y,
                              bool on, std::function<void(bool)> changed);

}  // namespace brenvik
