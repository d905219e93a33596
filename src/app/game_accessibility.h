#pragma once
// Applies the accessibility options to the game screen as they change: the backdrop's shade
// (opaque in high contrast) and the level's board and wheel, rebuilt in the new tints with the
// progress kept. Lives on the game scene's canvas; stops listening when destroyed.
#include "platform/event.h"
#include "platform/game_object.h"
#include "playfield/accessibility.h"

namespace brenvik {

class Image;
class WordBoard;
class LetterWheel;

class GameAccessibility : public Component {
  public:
    Image* shade = nullptr;
    WordBoard* grid = nullptr;
    WordBoard* list = nullptr;
    LetterWheel* wheel = nullptr;

    // Applies the current options to the screen (at once when built).
    void Restyle(const AccessibilityOptions& options, bool rebuildLevel);

    void Start() override;
    void OnDestroy() override;

  private:
    ListenerId listener_ = 0;
};

}  // namespace brenvik
