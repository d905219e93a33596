/*
 * Keeps keyframes sorted by time and blends the two that surround the requested time. The
 * constructor and AddKey both maintain that order, which the binary search in Evaluate depends on;
 * the factory functions only choose keys and tangents.
 */
#include "platform/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace brenvik {

// The stable sort keeps keys of equal time in the order given, so two keys at one time form a jump
// from the first to the second.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe key) {
    // A key goes after those of equal time: adding time 1 to keys at 0, 1 and 2 returns index 2.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The two returns above leave a time strictly inside the curve, so hi is neither the first key
    // nor the end, and hi - 1 exists.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are per unit of time but s runs from 0 to 1, so they are scaled by the segment's
    // length. From (0, 0) to (2, 10) with zero tangents, time 0.5 gives s = 0.25 and a value of
    // 1.5625.
    float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 +
           (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * m1;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so the curve becomes one key holding the end
    // value.
    if (t0 == t1) return AnimationCurve({{t0, v1, 0, 0}});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({{t0, v1, 0, 0}});
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

}  // namespace brenvik
