#pragma once
// One letter on the wheel: the letter and the disc shown behind it while it is selected
// (tinted with the pack colour by the wheel).
#include <string>

#include "platform/game_object.h"

namespace brenvik {

class Image;
class Text;

class LetterUI : public Component {
  public:
    // Side of the template's square, in local units; the wheel scales letters from it.
    static constexpr float kTemplateSize = 150;
    static constexpr int kFontSize = 100;  // of the letter on the template

    Text* letterText = nullptr;
    Image* selectedIndicator = nullptr;

    // The letter as the level spells it (one character); the wheel shows it upper case.
    const std::string& Letter() const { return letter_; }
    void SetLetter(char letter);

    // Builds the letter template under parent: a hidden round indicator and a bold letter.
    // Neither takes pointer events; presses go to the wheel.
    static GameObject& Create(GameObject& parent);

  private:
    std::string letter_;
};

}  // namespace brenvik
