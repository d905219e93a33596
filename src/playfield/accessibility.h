#pragma once
// The accessibility settings, kept in the settings store and applied to the whole game:
//   larger text    every text drawn 1.25 times its size (Text::sizeScale);
//   reduced motion no flying coins, shakes or swipes: every animation ends at once
//                  (UIAnimation::reducedMotion) and state changes show immediately;
//   high contrast  an opaque dark backdrop behind the game and darker pack tints, so white
//                  letters on tiles and the wheel's selection stand out.
// Nothing is told by colour alone: states keep their own shapes and texts in either contrast.
#include <string>

#include "platform/event.h"

namespace brenvik {

struct AccessibilityOptions {
    bool largeText = false;
    bool reducedMotion = false;
    bool highContrast = false;
    bool operator==(const AccessibilityOptions&) const = default;
};

class Accessibility {
  public:
    static constexpr float kLargeTextScale = 1.25f;
    // Settings store keys ("1" on, "0" off).
    static constexpr const char* kLargeTextKey = "largeText";
    static constexpr const char* kReducedMotionKey = "reducedMotion";
    static constexpr const char* kHighContrastKey = "highContrast";

    // Reads the saved options and applies them (at start-up).
    static const AccessibilityOptions& Load();
    // Saves and applies; raises onChanged when something changed.
    static void Set(const AccessibilityOptions& options);
    static const AccessibilityOptions& Current();
    // Raised after the options changed (screens restyle themselves).
    static Event<const AccessibilityOptions&>& onChanged();

  private:
    static void Apply(const AccessibilityOptions& options);
};

}  // namespace brenvik
