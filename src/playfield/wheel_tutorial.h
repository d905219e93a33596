#pragma once
// The first level's tutorial: a hand traces the level's first word over the wheel's letters,
// again and again, until the player's first word begins (a letter taken by a drag or a key).
// Then it goes and, through onDone, is saved as seen, so it never shows again.
//
// It checks at each level start (the wheel's letters changing) whether it should show, and
// hides while the letters shuffle. With reduced motion the hand jumps from letter to letter
// instead of sliding.
#include <functional>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/sequence.h"

namespace brenvik {

class LetterUI;
class LetterWheel;

class WheelTutorial : public Component {
  public:
    static constexpr float kMoveTime = 0.5f;   // from one letter to the next
    static constexpr float kHoldTime = 0.6f;   // on the last letter, and before starting over

    LetterWheel* wheel = nullptr;
    // The word to trace for the level now shown, or empty when the tutorial is not for it.
    std::function<std::string()> wordToTrace;
    // Called once, when the player's first word begins.
    std::function<void()> onDone;
    // The hand (made by Build); its fingertip is its centre.
    GameObject* hand = nullptr;

    bool showing() const { return hand && hand->activeInHierarchy(); }
    bool done() const { return done_; }
    // Marks it seen without calling onDone (it was seen in an earlier run).
    void SetDone() { done_ = true; }

    // Adds the tutorial to the wheel's object, with its hand drawn over the letters.
    static WheelTutorial& Build(LetterWheel& wheel);

    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    // The wheel letters of word in the order a finger would take them.
    std::vector<LetterUI*> PathFor(const std::string& word) const;
    Sequence Trace();
    void Hide();
    void Finish();

    bool done_ = false;
    TaskId trace_ = 0;
    // What the current trace was made for: the word and the wheel's letters (pooled letters
    // are reused from level to level, so their texts are part of it).
    std::string TraceKey() const;
    std::string shownFor_;
    bool decided_ = false;
    ListenerId listener_ = 0;
};

}  // namespace brenvik
