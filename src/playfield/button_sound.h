#pragma once
// Gives a button a click sound: at creation it hooks the button's click to PlaySound, which
// plays soundId through the widget factory's audio service when there is one (none: silent).
#include <string>

#include "platform/game_object.h"

namespace brenvik {

class ButtonSound : public Component {
public:
    std::string soundId = "button-click";
    void Awake() override;
    void PlaySound();
};

}  // namespace brenvik
