#include "playfield/ui_component_base.h"

#include "platform/canvas_group.h"
#include "platform/rect_transform.h"
#include "playfield/ui_animation.h"

namespace brenvik {
namespace {
// Marks an effect whose first step is running inside StartCoroutine; an effect that ends in
// that first step clears it before the id is known.
constexpr TaskId kStarting = ~TaskId{0};

// Effects always move linearly, at once, once: a reused animation component may carry other
// settings from its earlier use.
void PlayPlain(UIAnimation& a) {
    a.style = UIAnimation::Style::Linear;
    a.loopType = UIAnimation::LoopType::None;
    a.startDelay = 0;
    a.Play();
}
}  // namespace

RectTransform& UIComponentBase::RectT() const {
    return transform();
}

CanvasGroup& UIComponentBase::CG() {
    if (!canvasGroup_ || canvasGroup_->gameObject().destroyed()) {
        canvasGroup_ = gameObject().GetComponent<CanvasGroup>();
        if (!canvasGroup_) canvasGroup_ = &gameObject().AddComponent<CanvasGroup>();
    }
    return *canvasGroup_;
}

void UIComponentBase::Shake(float origX, int shakeAmount, float shakeForce,
                            float shakeAnimDuration) {
    if (shakeRoutine) StopCoroutine(shakeRoutine);
    shakeRoutine = kStarting;
    TaskId id = StartCoroutine(ShakeSteps(origX, shakeAmount, shakeForce, shakeAnimDuration));
    if (shakeRoutine == kStarting) shakeRoutine = id;  // still running after its first step
}

void UIComponentBase::Pulse(Vector2 origScale, int pulseAmount, float pulseForce,
                            float pulseAnimDuration) {
    if (pulseRoutine) StopCoroutine(pulseRoutine);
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
    RectTransform& rt = RectT();
    for (int i = 0; i < amount; ++i) {
        PlayPlain(UIAnimation::PositionX(rt, i % 2 == 0 ? origX - force : origX + force, stepTime));
        co_await WaitForAnimation(stepTime);
    }
    PlayPlain(UIAnimation::PositionX(rt, origX, stepTime));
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
