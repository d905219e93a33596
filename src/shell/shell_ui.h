#pragma once
// Widgets the shell's screens and popups share: icons drawn from shapes (lock, check, play),
// vertical scroll lists, popup cards and screen headings, in the look of the play field.
#include <string>

#include "platform/geometry.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik {

class Button;
class GameObject;
class Popup;
class ScrollRect;
class Text;

namespace ShellUi {

// A padlock of the given height, centred in a new object under parent.
GameObject& MakeLockIcon(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                         float size, Color color = kTheme.list.lock);
// A white check on a green disc.
GameObject& MakeCheckIcon(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          float size);
// A white triangle pointing right on a disc of the given colour.
GameObject& MakePlayIcon(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                         float size, Color disc);

// A vertically scrolling view between top and bottom of parent (masked, dragged anywhere),
// returning its content object, which grows to what it holds; the caller lays it out.
GameObject& MakeScrollView(GameObject& parent, const std::string& name, float top, float bottom,
                           ScrollRect** scroll = nullptr);
// A vertical scroll view filling parent with the given insets (top, bottom); returns the
// content object, which stacks its children in a column and grows with them.
GameObject& MakeScrollList(GameObject& parent, const std::string& name, float top, float bottom,
                           float spacing, ScrollRect** scroll = nullptr);

// A big heading text near the top of a screen (below the top bar).
Text& MakeHeading(GameObject& parent, const std::string& text);

// A popup root (full-screen backdrop) with a rounded card of the given size; the Popup
// component of type T is added to the root with animContainer = card. Returns the popup.
struct PopupParts {
    GameObject* root = nullptr;
    GameObject* card = nullptr;
};
PopupParts MakePopupFrame(GameObject& layer, const std::string& id, Vector2 cardSize);
// The card's title at its top.
Text& MakeCardTitle(GameObject& card, const std::string& text, float fromTop = 100, int fontSize = 66);
// A line of card text, centred at y (from the card's centre).
Text& MakeCardLine(GameObject& card, const std::string& name, const std::string& text, float y,
                   int fontSize = 46, float height = 90);

}  // namespace ShellUi
}  // namespace brenvik
