#pragma once
// Building blocks of the attention effects that run as step sequences (the board's, the
// selected-letters box's, the extra-words indicator's and UIComponentBase's).
#include "platform/sequence.h"

namespace brenvik {

class RectTransform;
class UIAnimation;

// Plays an animation linearly, at once, once: a reused animation component may carry other
// settings from its earlier use.
void PlayPlain(UIAnimation& animation);

// Swings rect's anchored X `swings` times, to restX + firstSign * force, then the other side,
// and so on, each move linear over stepTime and waited out; then starts the move back to restX
// and ends. Callers that must see the object at rest wait one more stepTime.
Sequence ShakeSequence(RectTransform& rect, float restX, float force, int swings, float stepTime,
                       float firstSign = -1);

}  // namespace brenvik
