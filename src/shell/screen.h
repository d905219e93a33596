#pragma once
// Screen: one full-screen page of the shell ("main", "pack", "level", "game", ...). The screen
// manager shows exactly one at a time. A screen is shown and hidden with a transition: a
// fade of its group alpha or a swipe of its horizontal position (forward switches move
// screens to the left, back switches to the right). Visible means alpha 1 and taking and
// blocking touches; invisible means alpha 0 and neither.
//
// After its show transition a screen applies its banner rule: the screen manager raises
// OnBannerRule(id, adjustForBannerAd), which the advertising module answers.
#include <string>

#include "platform/animation_curve.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "playfield/ui_animation.h"

namespace brenvik {

class CanvasGroup;

struct TransitionInfo {
    enum class Type { Fade = 0, Swipe = 1 };
    bool animate = true;
    Type animationType = Type::Fade;
    float animationDuration = 0.3f;
    UIAnimation::Style animationStyle = UIAnimation::Style::EaseOut;
    AnimationCurve animationCurve;
    // Raised at every transition.
    Event<> onTransition;
};

class Screen : public Component {
  public:
    std::string id;
    TransitionInfo showTransition;
    TransitionInfo hideTransition;
    bool adjustForBannerAd = false;

    const std::string& Id() const { return id; }

    virtual void Initialize() {}
    virtual void Show(bool back, bool immediate);
    virtual void Hide(bool back, bool immediate);

    // Shown (or being shown); false once a hide has started.
    bool isShown() const { return shown_; }
    // The screen's group fader, made on first use.
    CanvasGroup& Fader();
    void SetVisible(bool visible);

    // Moves the top edge down and the bottom edge up (safe area, banner room), in canvas units.
    void SetInsets(float top, float bottom);

  private:
    void Transition(TransitionInfo& info, bool show, bool back, bool immediate);
    void StopTransitionAnimations();
    void ApplyBannerRule();
    bool shown_ = false;
};

}  // namespace brenvik
