/*
 * Holds the current options in one static value and copies them to the switches that text,
 * animations and pack colours read. Load fills it from the settings store without raising the
 * event; Set saves, applies and then notifies, so listeners already see the new state.
 */
#include "playfield/accessibility.h"

#include "platform/settings_store.h"
#include "platform/text.h"
#include "playfield/pack_color.h"
#include "playfield/ui_animation.h"

namespace brenvik {
namespace {

AccessibilityOptions& State() {
    static AccessibilityOptions options;
    return options;
}

// Any stored value other than "1" counts as off.
bool Flag(const SettingsStore& store, const char* key) { return store.GetString(key) == "1"; }

}  // namespace

const AccessibilityOptions& Accessibility::Load() {
    const SettingsStore& store = SettingsStore::Shared();
    AccessibilityOptions o;
    o.largeText = Flag(store, kLargeTextKey);
    o.reducedMotion = Flag(store, kReducedMotionKey);
    o.highContrast = Flag(store, kHighContrastKey);
    Apply(o);
    return State();
}

void Accessibility::Set(const AccessibilityOptions& options) {
    SettingsStore& store = SettingsStore::Shared();
    store.SetString(kLargeTextKey, options.largeText ? "1" : "0");
    store.SetString(kReducedMotionKey, options.reducedMotion ? "1" : "0");
    store.SetString(kHighContrastKey, options.highContrast ? "1" : "0");
    // Compared before Apply, which overwrites State and would make the two sides equal.
    const bool changed = !(options == State());
    Apply(options);
    if (changed) onChanged().Invoke(State());
}

const AccessibilityOptions& Accessibility::Current() { return State(); }

Event<const AccessibilityOptions&>& Accessibility::onChanged() {
    static Event<const AccessibilityOptions&> event;
    return event;
}

// The one place that writes State, so the stored options and the three globals stay in step.
void Accessibility::Apply(const AccessibilityOptions& o) {
    State() = o;
    Text::sizeScale = o.largeText ? kLargeTextScale : 1.0f;
    UIAnimation::reducedMotion = o.reducedMotion;
    highContrastTint = o.highContrast;
}

}  // namespace brenvik
