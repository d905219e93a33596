#pragma once
// The card every online message opens in: a title ("UIContainer/HeaderText"), a body
// ("UIContainer/Texts/MessageText") and one button. Server messages, push messages and the
// sign-in and daily-puzzle notices all use it. While a card is shown the device back key
// presses its button.
#include <string>

namespace brenvik {

class Button;
class GameObject;
class Text;

struct MessageCard {
    GameObject* root = nullptr;
    Text* header = nullptr;
    Text* message = nullptr;
    Button* button = nullptr;
};

// Builds a card named name under parent (which it fills with a shaded backdrop); the button is
// named buttonName and captioned caption.
MessageCard BuildMessageCard(GameObject& parent, const std::string& name, const std::string& title,
                             const std::string& body, const std::string& buttonName,
                             const std::string& caption = "OK");

}  // namespace brenvik
