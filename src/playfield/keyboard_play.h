#pragma once
// Keyboard play on the letter wheel, for desktops and for players who cannot drag: a letter
// key takes the next free tile of that letter, Backspace takes the last one back, Enter hands
// the word in, Escape drops it and Space shuffles. The wheel shows a typed selection exactly
// as a dragged one (line, selected letters) and judges it the same way.
//
// Keys count only while the wheel can be touched: active, and not covered by a popup or
// another screen (a press on its centre would reach it). Escape with nothing typed is passed
// to escapeFallback (the targeted-hint mode uses it to cancel), else it is the back key.
// Registers with the scene's event system while enabled.
#include <functional>
#include <string>

#include "platform/event.h"
#include "platform/game_object.h"

namespace brenvik {

class LetterWheel;

class KeyboardPlay : public Component {
  public:
    LetterWheel* wheel = nullptr;
    // Escape with no typed letters: true when it was used.
    std::function<bool()> escapeFallback;
    // Raised when a key changed the selection (the tutorial ends on the first one).
    Event<> onTyped;

    // Carries out one key; false when it was not for the wheel (see above).
    bool OnKey(const std::string& key);
    // Whether a press on the wheel's centre would reach it.
    bool WheelReachable() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    ListenerId handler_ = 0;
};

}  // namespace brenvik
