#include "playfield/ui_component_base.h"

#include <initializer_list>

#include "platform/canvas_group.h"
#include "platform/rect_transform.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_effects.h"

namespace brenvik {
namespace {
// Marks an effect whose first step is running inside StartCoroutine; an effect that ends in
// that first step clears it before the id is known.
constexpr TaskId kStarting = ~TaskId{0};

// Stops the effect's sequence and its animations of the given kinds.
void StopEffect(Component& owner, TaskId& routine, std::initializer_list<UIAnimation::Type> types) {
    if (routine != kStarting) owner.StopCoroutine(routine);
    routine = 0;
    for (UIAnimation::Type type : types)
        if (UIAnimation* a = UIAnimation::GetAnimation(owner.gameObject(), type))
            a->DestroyAnimation();
}
}  // namespace

RectTransform& UIComponentBase::RectT() const {
    return transform();
}

CanvasGroup& UIComponentBase::CG() {
    if (CanvasGroup* group = gameObject().GetComponent<CanvasGroup>()) return *group;
    return gameObject().AddComponent<CanvasGroup>();
}

void UIComponentBase::OnDisable() {
    // Deactivation stops the sequences part-way; an effect left half done would leave the
    // object off its rest and the effect marked running for good.
    using T = UIAnimation::Type;
    RectTransform& rt = RectT();
    if (shakeRoutine) {
        StopEffect(*this, shakeRoutine, {T::PositionX});
        rt.anchoredPosition.x = shakeRestX_;
    }
    if (pulseRoutine) {
        StopEffect(*this, pulseRoutine, {T::ScaleX, T::ScaleY});
        rt.localScale = pulseRestScale_;
    }
    if (twistRoutine) {
        StopEffect(*this, twistRoutine, {T::RotationZ});
        rt.localRotation = 0;
    }
}

void UIComponentBase::Shake(float origX, int shakeAmount, float shakeForce,
                            float shakeAnimDuration) {
    if (shakeRoutine) StopCoroutine(shakeRoutine);
    shakeRestX_ = origX;
    shakeRoutine = kStarting;
    TaskId id = StartCoroutine(ShakeSteps(origX, shakeAmount, shakeForce, shakeAnimDuration));
    if (shakeRoutine == kStarting) shakeRoutine = id;  // still running after its first step
}

void UIComponentBase::Pulse(Vector2 origScale, int pulseAmount, float pulseForce,
                            float pulseAnimDuration) {
    if (pulseRoutine) StopCoroutine(pulseRoutine);
    pulseRestScale_ = origScale;
    pulseRoutine = kStarting;
    TaskId id = StartCoroutine(PulseSteps(origScale, pulseAmount, pulseForce, pulseAnimDuration));
    if (pulseRoutine == kStarting) pulseRoutine = id;  // still running after its first step
}

void UIComponentBase::Twist(int twistAmount, float twistForce, float twistAnimDuration) {
    if (twistRoutine) StopCoroutine(twistRoutine);
    twistRoutine = kStarting;
    TaskId id = StartCoroutine(TwistSteps(twistAmount, twistForce, twistAnimDuration));
    if (twistRoutine == kStarting) twistRoutine = id;  // still running after its first step
}

Sequence UIComponentBase::ShakeSteps(float origX, int amount, float force, float stepTime) {
    co_await ShakeSequence(RectT(), origX, force, amount, stepTime);
    shakeRoutine = 0;
}

Sequence UIComponentBase::PulseSteps(Vector2 origScale, int amount, float force, float duration) {
    RectTransform& rt = RectT();
    const float half = duration / 2;
    for (int i = 0; i < amount; ++i) {
        PlayPlain(UIAnimation::ScaleX(rt, origScale.x * force, half));
        PlayPlain(UIAnimation::ScaleY(rt, origScale.y * force, half));
        co_await WaitForAnimation(half);
        PlayPlain(UIAnimation::ScaleX(rt, origScale.x, half));
        PlayPlain(UIAnimation::ScaleY(rt, origScale.y, half));
        co_await WaitForAnimation(half);
    }
    pulseRoutine = 0;
}

Sequence UIComponentBase::TwistSteps(int amount, float force, float stepTime) {
    RectTransform& rt = RectT();
    PlayPlain(UIAnimation::RotationZ(rt, 0, -force, stepTime));
    co_await WaitForAnimation(stepTime);
    float last = -force;
    for (int i = 0; i < amount; ++i) {
        const float from = i % 2 == 0 ? -force : force;
        PlayPlain(UIAnimation::RotationZ(rt, from, -from, stepTime));
        last = -from;
        co_await WaitForAnimation(stepTime);
    }
    PlayPlain(UIAnimation::RotationZ(rt, last, 0, stepTime));
    twistRoutine = 0;
}

}  // namespace brenvik
