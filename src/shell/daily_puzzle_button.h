#pragma once
// The main screen's daily-puzzle button ("DailyPuzzleButton"): it plays today's puzzle, or
// tells that none is available. It shows a check once today's puzzle is done and a softer
// colour while there is none (the theme's dailyAvailable and dailyNone).
#include "platform/geometry.h"
#include "platform/game_object.h"

namespace brenvik {

class Button;
class GameObject;
class Image;

class DailyPuzzleButton : public Component {
  public:
    Image* panel = nullptr;
    GameObject* doneIcon = nullptr;

    // Builds the button under parent and hooks it to the daily puzzle.
    static DailyPuzzleButton& Build(GameObject& parent, Vector2 position, Vector2 size);

    void Update() override;

  private:
    int shown_ = -1;  // the look last shown: 0 none, 1 to play, 2 done
};

}  // namespace brenvik
