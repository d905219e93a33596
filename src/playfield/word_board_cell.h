#pragma once
// One letter cell of a word board (grid or list): a pale slot, the letter, the tile shown behind
// a found letter and an optional coin marker. Cells only move forward through their states:
// Blank -> Hint -> Found, or Blank -> Found; the board enforces that (see WordBoard).
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class Image;
class Text;

class WordBoardCell : public Component {
  public:
    enum class State { Blank = 0, Hint = 1, Found = 2 };

    // Side of the template's square, in local units; boards scale cells from it.
    static constexpr float kTemplateSize = 120;

    Text* letterText = nullptr;
    Image* letterBackground = nullptr;
    GameObject* coinObject = nullptr;
    Color normalTextColor = Color::White();
    Color foundTextColor = Color::White();

    int Row = 0;
    int Col = 0;
    bool HasCoin = false;
    State CurrentState = State::Blank;
    // Raised with (Row, Col) by OnClick.
    Event<int, int> OnCellClicked;

    // Shows the state at once: tile only when Found, letter hidden when Blank, coin marker
    // hidden once the letter shows.
    void SetState(State state);
    // A press on the cell.
    void OnClick();

    // Builds the cell template under parent: a rounded slot that takes presses, a rounded tile
    // (tinted by the board with the pack colour), a bold letter and a coin marker.
    static GameObject& Create(GameObject& parent);
};

}  // namespace brenvik
