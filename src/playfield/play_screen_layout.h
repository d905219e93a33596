#pragma once
// Keeps the game screen's parts where PlayLayout puts them for the scene's canvas size: it
// lays them out when built and again whenever the canvas changes (a resized window), before
// that frame's layout and drawing, and refits the grid board to its new rectangle.
#include <vector>

#include "platform/game_object.h"
#include "platform/geometry.h"
#include "playfield/play_layout.h"

namespace brenvik {

class RectTransform;
class WordBoardGrid;

class PlayScreenLayout : public Component {
  public:
    // The column every other part lives in (a child of a full-canvas parent).
    RectTransform* column = nullptr;
    RectTransform* topBar = nullptr;
    RectTransform* board = nullptr;
    // Placed over the selected-letters box's slot (the box and the too-short notice).
    std::vector<RectTransform*> selected;
    RectTransform* wheel = nullptr;
    // Side buttons, bottom first; each is centred in its slot.
    std::vector<RectTransform*> left;
    std::vector<RectTransform*> right;
    WordBoardGrid* grid = nullptr;

    // Lays everything out for canvas now.
    void Apply(Vector2 canvas);
    const PlayLayout& layout() const { return layout_; }

    void LateUpdate() override;

  private:
    PlayLayout layout_;
    Vector2 applied_{-1, -1};
};

}  // namespace brenvik
