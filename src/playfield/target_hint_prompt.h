#pragma once
// While the targeted hint waits for a tile: a prompt line says so, and every tile that can be
// chosen (a hidden letter) pulses. Tiles stop pulsing, back in their own colour, as soon as
// they are revealed, the level changes or the mode ends. It follows the mode by asking, each
// frame, so it needs no call from whoever arms or cancels it.
#include <functional>
#include <vector>

#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class WordBoard;
class WordBoardCell;

class TargetHintPrompt : public Component {
  public:
    static constexpr float kPulseDuration = 0.45f;

    // Whether the mode is on; the board that shows the level (nullptr: none).
    std::function<bool()> selecting;
    std::function<WordBoard*()> board;
    // Shown while the mode is on.
    GameObject* prompt = nullptr;

    // The tiles pulsing now.
    const std::vector<WordBoardCell*>& pulsing() const { return pulsing_; }

    // Builds the prompt line (a dark pill with one line of text) under parent, hidden.
    static GameObject& BuildPrompt(GameObject& parent);

    void Update() override;
    void OnDisable() override;

  private:
    struct Pulse {
        WordBoardCell* cell;
        Color rest;
    };
    void StopPulse(const Pulse& p);
    void StopAll();

    std::vector<WordBoardCell*> pulsing_;
    std::vector<Pulse> pulses_;
    WordBoard* pulsingBoard_ = nullptr;
};

}  // namespace brenvik
