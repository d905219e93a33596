#pragma once
// SelectedLetters: the box above the wheel that shows the letters being spelled and, once the
// finger is lifted, plays the verdict on the word: correct (the letters fly onto their tiles,
// or rise and fade), extra word (they fly to the extra-words indicator), already found (the
// box fades) or wrong (the box turns red and shakes, then fades).
//
// Every new selection cancels whatever verdict is still running on the box and shows it again.
// Verdict text copies live under the box's own object (outside the faded container) and are
// removed once they have faded. Deactivating the box ends a running verdict at once: the box
// is faded out and back at rest. Main thread only.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/game_views.h"
#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class CanvasGroup;
class Image;
class Text;
class UIAnimation;

class SelectedLetters : public Component, public ISelectedLetters {
  public:
    // The look of the box built by Create.
    struct Style {
        Vector2 size{900, 130};  // the area the box sits in
        float height = 120;      // the pill's height
        float paddingX = 44;     // space left and right of the letters
        float minWidth = 120;
        float cornerRadius = 60;
        int fontSize = 76;
        Color textColor = Color::White();
    };

    static constexpr float ShakeAmount = 10;
    static constexpr float ShakeAnimDuration = 0.05f;
    static constexpr float FadeAnimDuration = 0.25f;
    // A correct word's letters fly from the box onto their tiles in this time.
    static constexpr float FlyDuration = 0.3f;
    // The box turns this colour for a wrong word while it shakes.

    // Where the letters of a correct word land: one canvas point per letter, in letter order,
    // and the side of a tile there (canvas units).
    struct Landing {
        std::vector<Vector2> points;
        float tileSide = 0;
    };
    // Asked by SetCorrect; without it, or with a landing that does not match the letters, the
    // letters rise and fade as one.
    std::function<Landing()> correctLanding;

    // The box (group alpha; its alpha and horizontal position are animated).
    GameObject* container = nullptr;
    Image* backgroundImage = nullptr;
    Text* selectedLettersText = nullptr;
    float paddingX = 44;
    float minWidth = 120;

    // Builds the box under parent, hidden until the first selection: a rounded pill in the pack
    // colour with the letters in bold white. Place it with the returned object's transform.
    static SelectedLetters& Create(GameObject& parent, const Style& style);
    static SelectedLetters& Create(GameObject& parent) { return Create(parent, Style{}); }

    void SetSelectedLetters(const std::string& selectedLetters, Color packColor) override;
    void SetCorrect() override;
    void SetWrong() override;
    void SetAlreadyFound() override;
    // animateTo: the extra-words indicator's rectangle on the canvas (IExtraWords::TargetRect).
    void SetExtraWord(Rect animateTo) override;

    void OnDisable() override;

    // The letters of the current selection as the wheel spelled them (the box shows them upper
    // case); empty once a selection was taken back to nothing.
    const std::string& letters() const { return letters_; }

    // Text copies made for verdicts that are still fading.
    int liveCopies() const { return liveCopies_; }

  private:
    void FadeOutBackground();
    void FadeOutContainer();
    Text& CopyTextComponent();
    // Flies one copy per letter onto its landing point; false when the landing does not fit.
    bool FlyLettersTo(const Landing& landing);
    // Plays a copy's animations and removes the copy once all of them have ended.
    void PlayAndRemoveCopy(std::initializer_list<UIAnimation*> anims);
    Sequence Shake();
    // Fits the pill around the letters.
    void FitBackground();

    int liveCopies_ = 0;
    std::string letters_;
};

}  // namespace brenvik
