#pragma once
// The game screen's round icon buttons (hints, shuffle, meanings) and the look of a hint
// button: its price tag, a highlight while its mode is on, and a disabled look, greyed, when
// the player cannot afford it or it has nothing to reveal. A hint with nothing to reveal also
// stops taking presses, so it is never paid for in vain; one the player cannot afford still
// answers with the not-enough-coins popup.
#include <functional>
#include <string>

#include "platform/game_object.h"
#include "platform/geometry.h"
#include "playfield/theme.h"
#include "playfield/vector_icon.h"

namespace brenvik {

class Button;
class Image;
class Text;

struct IconButton {
    Button* button = nullptr;
    Image* background = nullptr;
    VectorIcon* icon = nullptr;
    Text* price = nullptr;  // with a price tag only
};

// A rounded square button of side 136 named name under parent, with the icon in white and,
// when withPrice, a gold price tag over its lower edge.
IconButton MakeIconButton(GameObject& parent, const std::string& name, VectorIcon::Kind kind,
                          Color color, bool withPrice);

class HintButtonLook : public Component {
  public:
    IconButton parts;
    Color idle = kTheme.button.accent;
    // Asked every frame; missing answers count as true (and isActive as false).
    std::function<bool()> affordable;
    std::function<bool()> canReveal;
    std::function<bool()> isActive;

    bool disabledLook() const { return disabled_; }
    void Update() override;

  private:
    bool disabled_ = false;
    bool applied_ = false;
    bool active_ = false;
};

}  // namespace brenvik
