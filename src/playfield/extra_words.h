#pragma once
// ExtraWords: the indicator of how many extra (bonus) words the player has found in this
// level; it shakes sideways when an extra word is spelled again. The shake always comes back
// to where the indicator stood when the first of a run of shakes began; deactivating the
// indicator mid-shake puts it back there at once.
#include "core/game_views.h"
#include "platform/game_object.h"
#include "platform/geometry.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik {

class Text;

class ExtraWords : public Component, public IExtraWords {
  public:
    struct Style {
        Vector2 size{150, 150};
        float cornerRadius = 36;
        Color background = kTheme.screen.backing;  // it stands on the background picture
        Color labelColor = kTheme.play.extraLabel;
        Color countColor = Color::White();
        int labelFontSize = 26;
        int countFontSize = 60;
    };

    static constexpr float kShakeAmplitude = 10;
    static constexpr float kShakeStepTime = 0.05f;
    static constexpr int kShakeSteps = 5;

    Text* extraWordsText = nullptr;

    // Builds the indicator under parent: a rounded badge with a small "EXTRA" caption over the
    // count. Place it with the returned object's transform.
    static ExtraWords& Create(GameObject& parent, const Style& style);
    static ExtraWords& Create(GameObject& parent) { return Create(parent, Style{}); }

    void SetNumExtraWordsFound(int value) override;
    // Starts the shake; a shake already running starts over from its resting place.
    void ShakeContainer() override;
    void Shake() { ShakeContainer(); }
    // The indicator's rectangle on the canvas.
    Rect TargetRect() const override;

    bool IsShaking() const { return shakeRoutine_ != 0; }

    void OnDisable() override;

  private:
    Sequence ShakeSteps(float x0);

    TaskId shakeRoutine_ = 0;
    float restX_ = 0;
};

}  // namespace brenvik
