#pragma once
// The letter wheel: the level's letters on a circle; pressing and dragging over them builds a
// selection, drawn by a line, and releasing hands the spelled word on through OnWordSelected.
// The selection only grows while the finger is down, and only from a press on the wheel: after
// a reset (Setup, deactivation, CancelSelection) the finger must be lifted and pressed again.
// A shuffle moves the letters to new places, always moving the first letter; deactivating the
// wheel mid-shuffle puts the letters on their new places at once.
//
// Input arrives through the engine's pointer events on the wheel (its disc takes the hits).
// The wheel's pivot is its centre: letter positions and the line are relative to it.
#include <random>
#include <string>
#include <vector>

#include "core/active_level.h"
#include "core/game_views.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/sequence.h"
#include "playfield/letter_ui.h"
#include "playfield/object_pool.h"

namespace brenvik {

class UILine;

class LetterWheel : public Component,
                    public ILetterWheel,
                    public IPointerDownHandler,
                    public IDragHandler,
                    public IPointerUpHandler {
  public:
    // Wheel size and letter scale for one letter count.
    struct ScaleInfo {
        int letterCount = 0;
        float letterScale = 1;
        float rectTransformSize = 0;
    };
    enum class State { Idle = 0, Selecting = 1 };

    static constexpr float kShuffleDuration = 0.35f;
    // How far the drawn wheel (disc and halo) reaches beyond the letters' circle, in total.
    static constexpr float kHaloMargin = 210;

    UILine* uiLine = nullptr;
    // Builds one letter; LetterUI::Create unless a scene sets another.
    ObjectPool::Prefab letterUIPrefab;
    // Pick distance from a letter's centre, in the wheel's local units.
    float selectThreshold = 75;
    bool lineFollowsFinger = false;
    Color normalTextColor = Color::Black();
    Color selectedTextColor = Color::White();
    std::vector<ScaleInfo> scaleInfos;
    // Plays "letter-selected"; none: silent.
    ISoundPlayer* soundPlayer = nullptr;

    ObjectPool letterUIPool;
    std::vector<LetterUI*> letterUIs;          // in the order of the level's letters
    std::vector<LetterUI*> selectedLetterUIs;  // in the order they were selected
    State state = State::Idle;
    bool isAnimatingLetters = false;

    // Raised on release with the spelled word (never empty).
    Event<const std::string&> OnWordSelected;
    // Raised with the selection so far after each added letter.
    Event<const std::string&> OnSelectedLettersUpdated;

    // Builds the pool. Later calls do nothing.
    void Initialize() override;
    // Shows the level's letters tinted with the pack colour, in shuffled places. Drops any
    // selection and stops a running shuffle.
    void Setup(ActiveLevel& level) override;
    // Shuffles with animation; refused while selecting (by finger or by keys) or shuffling.
    void Scramble() { Scramble(true); }
    void Scramble(bool animate);
    // Drops the selection without raising OnWordSelected, as if the finger had been lifted
    // off the wheel with nothing spelled.
    void CancelSelection();

    // Keyboard play: the selection is built by keys instead of a drag, and shown the same way
    // (line, selected letters). Each refuses (false) while a finger is down or the letters are
    // shuffling. Typing takes the first unselected letter equal to ch (case ignored) in letter
    // order, so a repeated letter takes its tiles one by one; false when none is free.
    bool TypeLetter(char ch);
    // Takes back the last selected letter; OnSelectedLettersUpdated reports what is left.
    bool TakeBackLetter();
    // Hands the selection on through OnWordSelected, as a release does; false when empty.
    bool SubmitSelection();
    // Drops a non-empty selection; OnSelectedLettersUpdated reports it empty.
    bool ClearTypedSelection();

    void OnDisable() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    std::string GetSelectedWord() const;
    // The n places on the circle, anchored positions from the top counter-clockwise.
    std::vector<Vector2> GetLetterPositions(int n) const;
    // Side of the square the drawn wheel fills (its size plus kHaloMargin), in local units.
    float OuterSide() const;
    // Letters in their current places, read from the top counter-clockwise.
    std::string LettersInPlaceOrder() const;
    void SetRandomSeed(unsigned seed) { rng_.seed(seed); }

    // A wheel centred on parent's centre, on a soft disc, with its line, initialized.
    static LetterWheel& Create(GameObject& parent);

  private:
    void DragUpdate(Vector2 screenPx, const ScreenMapping& mapping);
    void AddLetter(LetterUI& letter);
    void ClearSelection();
    void RedrawLine(const Vector2* finger);
    std::vector<Vector2> PickRandomPositionsForLetters();
    Sequence AnimateShuffle(std::vector<Vector2> places);
    // Ends a running shuffle with every letter on its new place.
    void FinishShuffle();
    void CreateLetters(const std::string& letters, Color packColor, float scale);

    std::mt19937 rng_{std::random_device{}()};
    TaskId shuffleTask_ = 0;
    std::vector<Vector2> shuffleTargets_;  // the running shuffle's places, by letter
};

}  // namespace brenvik
