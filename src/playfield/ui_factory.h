#pragma once
// Small builders for the widgets the app's scenes are made of, so that every scene draws its
// buttons, labels and panels the same way.
#include <string>

#include "platform/geometry.h"
#include "platform/layout_element.h"
#include "playfield/theme.h"

namespace brenvik {

class Button;
class GameObject;
class IAudioService;
class Image;
class Text;

namespace Ui {

// The colour for text of fontSize on background: white where it is readable (see
// Contrast::Needed), the theme's inkOnColour otherwise (whichever reads better if neither does).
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
// The sound player buttons made here click through (null: silent). Looked up at each click, so
// buttons built before the sound player exists click once it is given.
void SetAudioService(IAudioService* audio);
IAudioService* AudioService();
// Clears the audio service if it is audio (the sound player going away).
void ForgetAudioService(const IAudioService* audio);
// Makes obj a button, with the click sound every button of the game has.
Button& AddButton(GameObject& obj);
// A rounded button with a centred caption (a child object named "Label").
Button& MakeButton(GameObject& parent, const std::string& name, const std::string& caption,
                   Vector2 anchor, Vector2 position, Vector2 size, Color color, int fontSize = 44);

}  // namespace Ui
}  // namespace brenvik
