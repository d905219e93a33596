#pragma once
// UIAnimation: drives one property of its object (position, scale, rotation, size, colour or
// group alpha) from a start value to an end value, advanced once per frame by the frame's time.
//
// Typical use goes through a creator, which reuses the object's live animation of the same
// property (or adds one), marks it to remove itself when it ends, and returns it not yet
// playing; the caller sets style, delay and so on, then calls Play():
//
//   auto& fade = UIAnimation::Color(text, color.WithAlpha(0), color, 0.5f);
//   fade.style = UIAnimation::Style::EaseOut;
//   fade.startDelay = 0.1f;
//   fade.Play();
//
// Timing: the time of a frame that crosses the end of a start delay or of a looping pass is
// carried into what follows, so how a span of time is cut into frames never changes where an
// animation is on a given frame. The frame in which Play() is called does not advance it.
//
// One implementation serves the play field and the menu framework; it is reachable as
// Skeinfold::UIAnimation and Quenlow::UIAnimation as well.
#include <functional>
#include <string>
#include <vector>

#include "platform/animation_curve.h"
#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class CanvasGroup;
class Graphic;
class RectTransform;
class Text;

class UIAnimation : public Component {
  public:
    enum class Type {
        PositionX = 0,
        PositionY = 1,
        ScaleX = 2,
        ScaleY = 3,
        RotationZ = 4,
        Width = 5,
        Height = 6,
        Color = 7,
        Alpha = 8
    };
    enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
    enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };

    // Reduced motion (an accessibility setting, for every animation of the process): Play()
    // applies the end value at once and finishes, and waits as long as an animation end at
    // once, so no shake, flight or swipe is seen and state changes show immediately.
    static inline bool reducedMotion = false;

    // Label used by PlayAllById and StopAllById.
    std::string id;
    Type type = Type::PositionX;
    LoopType loopType = LoopType::None;
    Style style = Style::Linear;
    float duration = 0;
    // Wait before the animation starts, applied again before every looping pass.
    float startDelay = 0;
    // Apply the start value at once when played, even during the start delay.
    bool startOnFirstFrame = false;
    // Take the start value from the object when played.
    bool useCurrentFrom = false;
    bool playOnStart = false;
    // Easing of style Custom, evaluated at t in 0..1.
    AnimationCurve animationCurve;
    float fromValue = 0;
    float toValue = 0;
    brenvik::Color fromColor = brenvik::Color::White();
    brenvik::Color toColor = brenvik::Color::White();
    bool isPlaying = false;
    // Seconds since the current pass started.
    double elapsedTime = 0;
    bool destroyOnFinish = false;
    // The component is being removed; creators no longer reuse it.
    bool isDestroyed = false;
    // Targets, found by Play() (scale and rotation use the object's transform directly).
    RectTransform* rectT = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    // The group alpha component was added by this animation (and is removed with it).
    bool canvasGroupAdded = false;
    // Raised with the animated object when a non-looping animation ends, after the component
    // removed itself (if destroyOnFinish). It stays with the component when a creator reuses it.
    std::function<void(GameObject&)> OnAnimationFinished;

    // Starts (or restarts) from time 0. Does nothing when the object lacks the target.
    void Play();
    // Freezes the property where it is and cancels a pending start.
    void Stop();
    bool IsPlaying() const { return isPlaying; }
    // Playing, or waiting out its start delay.
    bool IsRunning() const { return isPlaying || delayLeft_ > 0; }
    // Running and changing the picture: a looping animation nobody can see (on a hidden
    // screen) does not count, so it cannot keep an idle game drawing the same frame.
    bool IsMovingOnScreen() const;

    // The eased value of a pass at time x (seconds); colours use ColorAt.
    float ValueAt(double x) const;
    brenvik::Color ColorAt(double x) const;

    // Creators. Forms without a start value take it from the object when played.
    static UIAnimation& PositionX(RectTransform& rect, float to, float duration);
    static UIAnimation& PositionX(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& PositionY(RectTransform& rect, float to, float duration);
    static UIAnimation& PositionY(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& ScaleX(RectTransform& rect, float to, float duration);
    static UIAnimation& ScaleX(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& ScaleY(RectTransform& rect, float to, float duration);
    static UIAnimation& ScaleY(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& RotationZ(RectTransform& rect, float to, float duration);
    static UIAnimation& RotationZ(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& Width(RectTransform& rect, float to, float duration);
    static UIAnimation& Width(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& Height(RectTransform& rect, float to, float duration);
    static UIAnimation& Height(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& Alpha(GameObject& obj, float to, float duration);
    static UIAnimation& Alpha(GameObject& obj, float from, float to, float duration);
    static UIAnimation& Color(Graphic& graphic, brenvik::Color to, float duration);
    static UIAnimation& Color(Graphic& graphic, brenvik::Color from, brenvik::Color to,
                              float duration);

    // The live animation of that type on obj, or a new one; duration and useCurrentFrom set,
    // destroyOnFinish on, every other setting as the reused component had it.
    static UIAnimation& CreateUIAnimation(GameObject& obj, Type type, float duration,
                                          bool useCurrentFrom);

    // Helpers over every animation component of an object.
    static void PlayAllById(GameObject& obj, const std::string& id);
    static void StopAllById(GameObject& obj, const std::string& id);
    // The first component of that type, including one being removed this frame.
    static UIAnimation* GetAnimation(GameObject& obj, Type type);
    static std::vector<UIAnimation*> GetAnimationsById(GameObject& obj, const std::string& id);
    static void DestroyAllAnimations(GameObject& obj);

    // Fades the text out over duration/2, replaces it, and fades it back in over duration/2.
    static void SwapText(Text& text, std::string newText, float duration);

    // Removes the component (and a group alpha component it added).
    void DestroyAnimation();

    void Start() override;
    void Update() override;

  private:
    bool Init();
    bool Check() const;
    float CurrentValue() const;
    brenvik::Color CurrentColor() const;
    void ApplyAt(double x);
    // Restarts the pass without re-reading the object (loops).
    void Restart();
    void Begin();
    // Moves the animation on by dt seconds, through delays, passes and loops.
    void Advance(double dt);
    void Finish();
    float Ease(float t) const;

    double delayLeft_ = 0;
    long long playFrame_ = -1;
};

// A step-sequence wait as long as an animation of that duration: the animation's duration is
// a float on a clock of doubles, and a wait for exactly the float could end a frame later.
inline WaitForSeconds WaitForAnimation(float seconds) {
    if (UIAnimation::reducedMotion) return WaitForSeconds{0};
    return WaitForSeconds{static_cast<double>(seconds) - 1e-6};
}

namespace Skeinfold {
using brenvik::UIAnimation;
}
namespace Quenlow {
using brenvik::UIAnimation;
}

}  // namespace brenvik
