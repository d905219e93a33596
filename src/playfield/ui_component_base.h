#pragma once
// UIComponentBase: base of the menu framework's UI components. Gives quick access to the
// object's rectangle and group alpha, and three attention effects (shake, pulse, twist) that
// run as step sequences over several frames. Starting an effect stops a running one of the
// same kind; the object keeps whatever value it had reached. Effects belong to the component
// and end with it; when the component is disabled (or its object deactivated) a running effect
// is stopped and the object put back at the effect's resting value. A derived class that
// overrides OnDisable calls this one.
#include "platform/game_object.h"
#include "platform/geometry.h"
#include "platform/sequence.h"

namespace brenvik {

class CanvasGroup;
class RectTransform;

class UIComponentBase : public Component {
  public:
    // The object's own rectangle.
    RectTransform& RectT() const;
    // The object's group alpha component, added when missing. Looked up at every call (a group
    // that an Alpha animation added goes when the animation ends), so hold it within a frame.
    CanvasGroup& CG();

    // Anchored X swings shakeAmount times to origX -/+ shakeForce, then back to origX.
    void Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
    // Scale goes pulseAmount times to origScale * pulseForce and back.
    void Pulse(Vector2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration);
    // Rotation swings twistAmount times between -twistForce and +twistForce, then to 0.
    void Twist(int twistAmount, float twistForce, float twistAnimDuration);

    bool IsShaking() const { return shakeRoutine != 0; }
    bool IsPulsing() const { return pulseRoutine != 0; }
    bool IsTwisting() const { return twistRoutine != 0; }

    void OnDisable() override;

  protected:
    TaskId shakeRoutine = 0;
    TaskId pulseRoutine = 0;
    TaskId twistRoutine = 0;

  private:
    Sequence ShakeSteps(float origX, int amount, float force, float stepTime);
    Sequence PulseSteps(Vector2 origScale, int amount, float force, float duration);
    Sequence TwistSteps(int amount, float force, float stepTime);

    // Where the running effects rest.
    float shakeRestX_ = 0;
    Vector2 pulseRestScale_{1, 1};
};

// A UIComponentBase for objects that want the effects but no shake of their own.
class UIAnimationBehaviour : public UIComponentBase {
  public:
    using UIComponentBase::Shake;
    void Shake() {}
};

}  // namespace brenvik
