#pragma once
// Easing curves as keyframes with tangents (value per unit of time), evaluated by cubic
// Hermite interpolation between neighbouring keys and held constant before the first and
// after the last key. An infinite tangent on either side of a segment makes it a step (the
// segment keeps the left key's value).
#include <vector>

namespace brenvik {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;  // 0 for a curve without keys
    // Inserts a key in time order; returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Smooth start and stop (zero tangents) from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace brenvik
