#include "online/message_card.h"

#include "platform/back_key_stack.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik {

namespace {

// While its card is shown, the back key presses the card's button (newest card first), and
// neither the screen beneath changes nor the game quits.
class CardBackKey : public Component {
  public:
    Button* button = nullptr;
    void OnEnable() override {
        hold_.Push([this] {
            if (button) button->Press();
        });
    }
    void OnDisable() override { hold_.Remove(); }

  private:
    BackKeyHold hold_;
};
}  // namespace

MessageCard BuildMessageCard(GameObject& parent, const std::string& name, const std::string& title,
                             const std::string& body, const std::string& buttonName,
                             const std::string& caption) {
    MessageCard card;
    GameObject& root = parent.scene().CreateObject(name, &parent);
    root.transform().StretchToParent();
    Ui::MakePanel(root, kTheme.card.backdrop, 0);  // takes the pointer: nothing behind is touchable
    GameObject& container = Ui::MakeRect(root, "UIContainer", {0.5f, 0.5f}, {0, 0}, {880, 760});
    Ui::MakePanel(container, kTheme.card.fill, 48).raycastTarget = false;
    GameObject& header = Ui::MakeRect(container, "HeaderText", {0.5f, 1}, {0, -90}, {780, 110});
    card.header = &Ui::MakeText(header, "Text", title, 58, kTheme.card.title);
    card.header->resizeTextForBestFit = true;
    card.header->resizeTextMinSize = 28;
    card.header->resizeTextMaxSize = 58;
    GameObject& texts = Ui::MakeRect(container, "Texts", {0.5f, 0.5f}, {0, 10}, {780, 420});
    GameObject& message = Ui::MakeRect(texts, "MessageText", {0.5f, 0.5f}, {0, 0}, {780, 420});
    card.message = &Ui::MakeText(message, "Text", body, 42, kTheme.card.text, TextAnchor::MiddleCenter, false);
    card.button = &Ui::MakeButton(container, buttonName, caption, {0.5f, 0}, {0, 100}, {420, 120}, kTheme.button.go);
    card.root = &root;
    root.AddComponent<CardBackKey>().button = card.button;
    return card;
}

}  // namespace brenvik
