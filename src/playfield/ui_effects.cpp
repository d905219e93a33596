/*
 * Runs a rectangle's side-to-side shake as a coroutine that starts one linear move at a time and
 * waits it out before the next.
 */
#include "playfield/ui_effects.h"

#include "platform/rect_transform.h"
#include "playfield/ui_animation.h"

namespace brenvik {

void PlayPlain(UIAnimation& a) {
    a.style = UIAnimation::Style::Linear;
    a.loopType = UIAnimation::LoopType::None;
    a.startDelay = 0;
    a.Play();
}

Sequence ShakeSequence(RectTransform& rect, float restX, float force, int swings, float stepTime,
                       float firstSign) {
    // A firstSign of 0 counts as positive: with restX 0, force 10 and three swings the targets are
    // 10, -10, 10, then 0.
    float sign = firstSign < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < swings; ++i, sign = -sign) {
        PlayPlain(UIAnimation::PositionX(rect, restX + sign * force, stepTime));
        co_await WaitForAnimation(stepTime);
    }
    PlayPlain(UIAnimation::PositionX(rect, restX, stepTime));
}

}  // namespace brenvik
