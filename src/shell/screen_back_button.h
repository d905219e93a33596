#pragma once
// ScreenBackButton: the top bar's back button. Its click goes Back; it fades in as the game
// leaves the home screen and out as it returns there. A faded-out part of the top bar takes
// no touches (FadePart), so an invisible button cannot be pressed.
#include "platform/game_object.h"

namespace brenvik {

class ScreenBackButton : public Component {
  public:
    float fadeDuration = 0.5f;

    // Fades a top bar part (its group alpha) from one value to another, EaseOut, starting on
    // its first frame; the part takes touches exactly while fading to or shown at alpha > 0.
    static void FadePart(GameObject& part, float from, float to, float duration);
    // Hidden at once (alpha 0, no touches).
    static void HidePart(GameObject& part);
    // Shown, or fading in.
    static bool Shown(const GameObject* part);

    void Awake() override;
    void OnDestroy() override;

  private:
    unsigned long long listener_ = 0;
};

}  // namespace brenvik
