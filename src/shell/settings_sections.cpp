// Sections of the settings popup that come from the play field's options.
#include "playfield/accessibility_section.h"
#include "shell/settings_popup.h"

namespace brenvik {
namespace {

const bool kAccessibility = SettingsPopup::AddSection(
    {"accessibility", 30, "Accessibility", 330, [](GameObject& body) { BuildAccessibilitySection(body); }});

}  // namespace
}  // namespace brenvik
