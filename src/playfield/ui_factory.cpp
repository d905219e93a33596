#include "playfield/ui_factory.h"

#include <cctype>

#include "platform/button.h"
#include "platform/contrast.h"
#include "playfield/button_sound.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/theme.h"

namespace brenvik::Ui {

Color TextOn(Color background, float fontSize) {
    const Color behind = Contrast::Over(background, Color::White());
    const float white = Contrast::Ratio(Color::White(), behind), ink = Contrast::Ratio(kTheme.inkOnColour, behind);
    if (white >= Contrast::Needed(fontSize) || white >= ink) return Color::White();
    return kTheme.inkOnColour;
}

std::string DisplayLetters(const std::string& letters) {
    std::string shown = letters;
    // toupper is defined only for values an unsigned char can hold, so a char that may be negative
    // is cast first.
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return shown;
}

GameObject& MakeRect(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    GameObject& obj = parent.scene().CreateObject(name, &parent);
    RectTransform& rt = obj.transform();
    rt.SetAnchor(anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return obj;
}

Text& MakeText(GameObject& parent, const std::string& name, const std::string& text, int fontSize,
               Color color, TextAnchor alignment, bool bold) {
    GameObject& obj = parent.scene().CreateObject(name, &parent);
    obj.transform().StretchToParent();
    auto& t = obj.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    t.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    // The label stretches over its whole parent, such as a button's panel, and must not take the
    // pointer there.
    t.raycastTarget = false;
    return t;
}

Text& MakeLabel(GameObject& parent, const std::string& name, int fontSize, TextAnchor alignment) {
    GameObject& obj = parent.scene().CreateObject(name, &parent);
    obj.transform().StretchToParent();
    auto& t = obj.AddComponent<Text>();
    t.fontSize = fontSize;
    t.fontStyle = FontStyle::Bold;
    t.alignment = alignment;
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    t.verticalOverflow = VerticalWrapMode::Overflow;
    t.raycastTarget = false;
    return t;
}

Image& MakePanel(GameObject& obj, Color color, float cornerRadius) {
    auto& img = obj.AddComponent<Image>();
    img.color = color;
    // A radius of 0 or less leaves the image's shape as it was.
    if (cornerRadius > 0) {
        img.shape = Image::Shape::RoundedRectangle;
        img.cornerRadius = cornerRadius;
    }
    return img;
}

namespace {
IAudioService* gAudio = nullptr;
}  // namespace

void SetAudioService(IAudioService* audio) { gAudio = audio; }
IAudioService* AudioService() { return gAudio; }
void ForgetAudioService(const IAudioService* audio) {
    if (gAudio == audio) gAudio = nullptr;
}

Button& AddButton(GameObject& obj) {
    auto& button = obj.AddComponent<Button>();
    obj.AddComponent<ButtonSound>();
    return button;
}

Button& MakeButton(GameObject& parent, const std::string& name, const std::string& caption,
                   Vector2 anchor, Vector2 position, Vector2 size, Color color, int fontSize) {
    GameObject& obj = MakeRect(parent, name, anchor, position, size);
    // The corner radius is 0.3 of the shorter side: a 200 by 80 button gets 24.
    Image& img = MakePanel(obj, color, std::min(size.x, size.y) * 0.3f);
    auto& button = AddButton(obj);
    button.targetGraphic = &img;
    Text& label = MakeText(obj, "Label", caption, fontSize, Color::White());
    // A long caption shrinks from fontSize towards 14 to fit the button, so fontSize should be at
    // least 14.
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = 14;
    label.resizeTextMaxSize = fontSize;
    return button;
}

}  // namespace brenvik::Ui
