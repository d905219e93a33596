#include "playfield/letter_ui.h"

#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/ui_factory.h"

namespace brenvik {

void LetterUI::SetLetter(char letter) {
    letter_ = std::string(1, letter);
    if (letterText) letterText->text = Ui::DisplayLetters(letter_);
}

GameObject& LetterUI::Create(GameObject& parent) {
    GameObject& root = parent.scene().CreateObject("letter", &parent);
    root.transform().sizeDelta = {kTemplateSize, kTemplateSize};

    GameObject& indicatorObj = root.scene().CreateObject("selected_indicator", &root);
    indicatorObj.transform().StretchToParent();
    auto& indicator = indicatorObj.AddComponent<Image>();
    indicator.shape = Image::Shape::Circle;
    indicator.raycastTarget = false;
    indicatorObj.SetActive(false);

    Text& text = Ui::MakeLabel(root, "letter_text", kFontSize);

    auto& letter = root.AddComponent<LetterUI>();
    letter.letterText = &text;
    letter.selectedIndicator = &indicator;
    return root;
}

}  // namespace brenvik
