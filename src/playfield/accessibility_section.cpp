#include "playfield/accessibility_section.h"

#include <functional>
#include <string>

#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "platform/toggle.h"
#include "playfield/accessibility.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik {
namespace {

constexpr Vector2 kSectionSize{760, 330};

// Keeps a switch's knob side, track colour and word in step with its value.
class SwitchLook : public Component {
  public:
    Toggle* toggle = nullptr;
    Image* track = nullptr;
    RectTransform* knob = nullptr;
    Text* word = nullptr;
    void Show(bool on) {
        if (track) track->color = on ? kTheme.toggleOn : kTheme.toggleOff;
        if (knob) knob->anchoredPosition.x = on ? 36.0f : -36.0f;
        if (word) word->text = on ? "ON" : "OFF";
    }
};

}  // namespace

Toggle& MakeSettingsSwitchRow(GameObject& parent, const std::string& name, const std::string& label, float y,
                              bool on, std::function<void(bool)> changed) {
    GameObject& row = Ui::MakeRect(parent, name + "Row", {0.5f, 1}, {0, y}, {kSectionSize.x, 100});
    GameObject& caption = Ui::MakeRect(row, "Caption", {0, 0.5f}, {230, 0}, {440, 90});
    Ui::MakeText(caption, "Text", label, 44, kTheme.card.text, TextAnchor::MiddleLeft);

    GameObject& sw = Ui::MakeRect(row, name, {1, 0.5f}, {-190, 0}, {150, 80});
    Image& track = Ui::MakePanel(sw, kTheme.toggleOff, 40);
    GameObject& knobObj = Ui::MakeRect(sw, "Knob", {0.5f, 0.5f}, {-36, 0}, {66, 66});
    auto& knob = knobObj.AddComponent<Image>();
    knob.shape = Image::Shape::Circle;
    knob.color = Color::White();
    knob.raycastTarget = false;
    GameObject& wordObj = Ui::MakeRect(row, "State", {1, 0.5f}, {-50, 0}, {100, 80});
    Text& word = Ui::MakeText(wordObj, "Text", "", 36, kTheme.card.title);

    auto& toggle = sw.AddComponent<Toggle>();
    toggle.targetGraphic = &track;
    auto& look = sw.AddComponent<SwitchLook>();
    look.toggle = &toggle;
    look.track = &track;
    look.knob = &knobObj.transform();
    look.word = &word;
    toggle.SetIsOnWithoutNotify(on);
    look.Show(on);
    toggle.onValueChanged.AddListener([&look, changed = std::move(changed)](bool value) {
        look.Show(value);
        changed(value);
    });
    return toggle;
}

AccessibilitySection BuildAccessibilitySection(GameObject& parent) {
    AccessibilitySection s;
    GameObject& root = Ui::MakeRect(parent, "AccessibilitySection", {0.5f, 0.5f}, {0, 0}, kSectionSize);
    s.root = &root;

    const AccessibilityOptions& now = Accessibility::Current();
    auto update = [](auto field) {
        return [field](bool value) {
            AccessibilityOptions o = Accessibility::Current();
            o.*field = value;
            Accessibility::Set(o);
        };
    };
    s.largeText = &MakeSettingsSwitchRow(root, "LargeTextToggle", "Larger text", -55, now.largeText,
                       update(&AccessibilityOptions::largeText));
    s.reducedMotion = &MakeSettingsSwitchRow(root, "ReducedMotionToggle", "Reduced motion", -165, now.reducedMotion,
                           update(&AccessibilityOptions::reducedMotion));
    s.highContrast = &MakeSettingsSwitchRow(root, "HighContrastToggle", "High contrast", -275, now.highContrast,
                          update(&AccessibilityOptions::highContrast));
    return s;
}

}  // namespace brenvik
