#pragma once
// Small builders for the widgets the app's scenes are made of, so that every scene draws its
// buttons, labels and panels the same way.
#include <string>

#include "platform/geometry.h"
#include "platform/layout_element.h"

namespace brenvik {

class Button;
class GameObject;
class Image;
class Text;

namespace Ui {

// Colours of the cards that open over the game (popups, the meaning panel).
inline constexpr Color kBackdrop{0.02f, 0.03f, 0.08f, 0.68f};
inline constexpr Color kCard{0.98f, 0.97f, 0.94f, 1};
inline constexpr Color kCardTitle{0.16f, 0.20f, 0.36f, 1};
inline constexpr Color kCardText{0.22f, 0.23f, 0.30f, 1};
// The game's warm gold: titles, points and prices.
inline constexpr Color kGold{1.0f, 0.831f, 0.365f, 1};
// The green of the way forward (play, next, collect), dark enough for white captions.
inline constexpr Color kGo{0.17f, 0.54f, 0.33f, 1};
// Dark glass under text that stands on a background picture, which may be as light as white:
// over white it still gives white text 4.5:1 and the gold 3:1.
inline constexpr Color kBacking{0.05f, 0.06f, 0.14f, 0.78f};
// Text on a colour that white is not readable on (light pack colours).
inline constexpr Color kInkOnColour{0.07f, 0.08f, 0.15f, 1};

// The colour for text of fontSize on background: white where it is readable (see
// Contrast::Needed), kInkOnColour otherwise (whichever reads better if neither does).
Color TextOn(Color background, float fontSize);

// A rectangle anchored at `anchor` of its parent, with pivot at its centre.
GameObject& MakeRect(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                     Vector2 size);
// A label that ignores the pointer.
Text& MakeText(GameObject& parent, const std::string& name, const std::string& text, int fontSize,
               Color color, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true);
// A bold one-line label filling its parent that may spill out of its rectangle and ignores
// the pointer (letters on tiles, the coin total); its colour is left to the caller.
Text& MakeLabel(GameObject& parent, const std::string& name, int fontSize,
                TextAnchor alignment = TextAnchor::MiddleCenter);
// Letters as the play field shows them: upper case (the words themselves stay lower case).
std::string DisplayLetters(const std::string& letters);
// A rounded panel filling its rectangle.
Image& MakePanel(GameObject& obj, Color color, float cornerRadius);
// Makes obj a button, with the click sound every button of the game has.
Button& AddButton(GameObject& obj);
// A rounded button with a centred caption (a child object named "Label").
Button& MakeButton(GameObject& parent, const std::string& name, const std::string& caption,
                   Vector2 anchor, Vector2 position, Vector2 size, Color color, int fontSize = 44);

}  // namespace Ui
}  // namespace brenvik
