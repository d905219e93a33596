/*
 * Moves one property of an object from a start to an end value by the clock. The creators go
 * through Create, which finds or adds the component and sets its times; nothing on the object
 * changes until Update runs. Update works out how far the current pass has come, starts further
 * passes for a loop or removes the tween, and hands the progress to Apply, which eases it and
 * writes the property chosen by tweenType.
 */
#include "playfield/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/canvas_group.h"
#include "platform/graphic.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"

namespace brenvik {
namespace {
// A frame never runs more passes than this (a tiny duration after a long pause).
constexpr int kMaxPassesPerFrame = 10000;

// Counter-clockwise with y pointing up: (1, 0) turned by 90 degrees becomes (0, 1).
Vector2 RotateDegrees(Vector2 v, float degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Tween& Tween::Create(GameObject& obj, TweenType type, TweenStyle style, float from, float to,
                     double duration, LoopType loop) {
    // A reused tween keeps whatever is not set below, such as its finish callback, animation curve
    // and useRectTransform.
    Tween* tween = GetTween(obj, type);
    if (!tween) {
        tween = &obj.AddComponent<Tween>();
        tween->tweenType = type;
    }
    tween->tweenStyle = style;
    tween->fromValue = from;
    tween->toValue = to;
    tween->duration = duration;
    tween->loopType = loop;
    tween->angleSoFar = 0;
    // A reused tween starts over too; a fresh one is timed from now as well, so it does not
    // depend on when its Start hook runs.
    tween->Restart();
    return *tween;
}

Tween& Tween::PositionX(RectTransform& t, TweenStyle s, float from, float to, double d,
                        bool transformLocal, LoopType loop) {
    Tween& tw = Create(t.gameObject(), TweenType::PositionX, s, from, to, d, loop);
    tw.useLocal = transformLocal;
    return tw;
}
Tween& Tween::PositionY(RectTransform& t, TweenStyle s, float from, float to, double d,
                        bool transformLocal, LoopType loop) {
    Tween& tw = Create(t.gameObject(), TweenType::PositionY, s, from, to, d, loop);
    tw.useLocal = transformLocal;
    return tw;
}
Tween& Tween::ScaleX(RectTransform& t, TweenStyle s, float from, float to, double d,
                     LoopType loop) {
    return Create(t.gameObject(), TweenType::ScaleX, s, from, to, d, loop);
}
Tween& Tween::ScaleY(RectTransform& t, TweenStyle s, float from, float to, double d,
                     LoopType loop) {
    return Create(t.gameObject(), TweenType::ScaleY, s, from, to, d, loop);
}
Tween& Tween::RotateZ(RectTransform& t, TweenStyle s, float from, float to, double d,
                      LoopType loop) {
    return Create(t.gameObject(), TweenType::RotateZ, s, from, to, d, loop);
}
Tween& Tween::RotateAround(RectTransform& t, TweenStyle s, Vector2 point, Vector3 axis, float angle,
                           double d, LoopType loop) {
    Tween& tw = Create(t.gameObject(), TweenType::Rotation, s, 0, angle, d, loop);
    tw.point = point;
    tw.pointT = nullptr;
    tw.axis = axis;
    return tw;
}
Tween& Tween::RotateAround(RectTransform& t, TweenStyle s, RectTransform& pointObject, Vector3 axis,
                           float angle, double d, LoopType loop) {
    // The other overload clears pointT, so it has to be set after this call. The object it points
    // to must live as long as the tween uses it.
    Tween& tw = RotateAround(t, s, pointObject.WorldPosition(), axis, angle, d, loop);
    tw.pointT = &pointObject;
    return tw;
}
Tween& Tween::Colour(Graphic& g, TweenStyle s, Color from, Color to, double d, LoopType loop) {
    Tween& tw = Create(g.gameObject(), TweenType::ColourGraphic, s, 0, 1, d, loop);
    tw.fromColour = from;
    tw.toColour = to;
    return tw;
}
Tween& Tween::PivotX(RectTransform& t, TweenStyle s, float from, float to, double d) {
    return Create(t.gameObject(), TweenType::PivotX, s, from, to, d, LoopType::None);
}
Tween& Tween::PivotY(RectTransform& t, TweenStyle s, float from, float to, double d) {
    return Create(t.gameObject(), TweenType::PivotY, s, from, to, d, LoopType::None);
}
Tween& Tween::RectTransformWidth(RectTransform& t, TweenStyle s, float from, float to, double d) {
    return Create(t.gameObject(), TweenType::RectTransformWidth, s, from, to, d, LoopType::None);
}
Tween& Tween::RectTransformHeight(RectTransform& t, TweenStyle s, float from, float to, double d) {
    return Create(t.gameObject(), TweenType::RectTransformHeight, s, from, to, d, LoopType::None);
}
Tween& Tween::CanvasGroupAlpha(CanvasGroup& g, TweenStyle s, float from, float to, double d) {
    return Create(g.gameObject(), TweenType::CanvaGroup, s, from, to, d, LoopType::None);
}

Tween& Tween::SetFinishCallback(std::function<void(GameObject&)> callback) {
    finishCallback = std::move(callback);
    return *this;
}
Tween& Tween::SetUseRectTransform(bool value) {
    useRectTransform = value;
    return *this;
}
Tween& Tween::SetAnimationCurve(AnimationCurve curve) {
    animationCurve = std::move(curve);
    return *this;
}
Tween& Tween::TweenRotationPoint(Vector2 from, Vector2 to) {
    // From here on GetTween finds this tween as RotationPoint and no longer under the type it was
    // created with. The times are left as they are.
    tweenType = TweenType::RotationPoint;
    fromPoint = from;
    toPoint = to;
    return *this;
}

Tween* Tween::GetTween(GameObject& obj, TweenType type) {
    for (const auto& c : obj.components())
        if (auto* t = dynamic_cast<Tween*>(c.get()); t && !t->isDestroyed && t->tweenType == type)
            return t;
    return nullptr;
}

void Tween::RemoveTween(GameObject& obj, TweenType type) {
    if (Tween* t = GetTween(obj, type)) t->Remove();
}

void Tween::RemoveAllTweens(GameObject& obj) {
    std::vector<Tween*> all;
    for (const auto& c : obj.components())
        if (auto* t = dynamic_cast<Tween*>(c.get()); t && !t->isDestroyed) all.push_back(t);
    // Removal waits until the walk is over, so the component list cannot change under the loop.
    for (Tween* t : all) t->Remove();
}

void Tween::Remove() {
    // The flag hides the tween from GetTween and stops Update, even if the component stays listed
    // for a while after Destroy.
    isDestroyed = true;
    GameObject::Destroy(this);
}

void Tween::Restart() {
    // Milliseconds since 1970 need a double: a float near 1.7e12 moves in steps of about 131
    // seconds. Update narrows to float only after subtracting the start time.
    startTime = static_cast<double>(scene().clock().NowMs());
    endTime = startTime + duration;
    timed_ = true;
}

void Tween::Start() {
    // Only a tween added without a creator is still untimed here; restarting the others would
    // throw away the time they have already run.
    if (!timed_) Restart();
}

float Tween::Ease(float t) const {
    // A curve with keys wins over the style. At t = 0.5 EaseOut gives 0.875 and EaseIn 0.125.
    if (animationCurve.length() > 0) return animationCurve.Evaluate(t);
    switch (tweenStyle) {
        case TweenStyle::EaseOut: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case TweenStyle::EaseIn:
            return t * t * t;
        case TweenStyle::Linear:
            return t;
    }
    return t;
}

void Tween::SwapEnds() {
    std::swap(fromValue, toValue);
    std::swap(fromPoint, toPoint);
    std::swap(fromColour, toColour);
}

void Tween::Update() {
    if (isDestroyed || !timed_) return;
    scene().RequestFrame();  // moves by the clock: the loop must not sleep while it runs
    const double now = static_cast<double>(scene().clock().NowMs());
    if (now < endTime) {
        Apply(duration > 0 ? static_cast<float>((now - startTime) / duration) : 1.0f);
        return;
    }
    if (loopType == LoopType::None) {
        Apply(1);
        // The tween is removed before the callback, so a callback that creates the same type on
        // this object gets a new tween instead of this finished one. The code still uses members
        // after Remove, so it relies on Destroy not freeing the component at once.
        Remove();
        if (finishCallback) finishCallback(gameObject());
        return;
    }
    // Handled apart because the catch-up loop below could not advance endTime, and the progress
    // would be divided by zero. With Reverse the ends swap each frame, so Apply(0) shows them in
    // turn.
    if (duration <= 0) {  // a zero-length loop turns once per frame
        if (loopType == LoopType::Reverse) SwapEnds();
        startTime = endTime = now;
        Apply(0);
        if (finishCallback) finishCallback(gameObject());
        return;
    }
    // Every pass that ended by now; the next one starts where the last ended, not at now.
    for (int pass = 0; pass < kMaxPassesPerFrame && now >= endTime; ++pass) {
        if (loopType == LoopType::Reverse) SwapEnds();
        startTime = endTime;
        endTime = startTime + duration;
    }
    Apply(static_cast<float>((now - startTime) / duration));
    // Raised once per frame here, however many passes were stepped over, and after the new pass's
    // first value has been applied.
    if (finishCallback) finishCallback(gameObject());
}

void Tween::Apply(float t) {
    // Only the time is clamped. A custom curve may return values outside 0 to 1, so v can go past
    // either end.
    const float e = Ease(std::clamp(t, 0.0f, 1.0f));
    const float v = fromValue + (toValue - fromValue) * e;
    RectTransform& rt = transform();
    auto setPosition = [&](Vector2 p) {
        if (useLocal)
            rt.SetLocalPosition(p);
        else
            rt.SetWorldPosition(p);
    };
    auto position = [&]() { return useLocal ? rt.localPosition() : rt.WorldPosition(); };
    switch (tweenType) {
        case TweenType::PositionX:
            // The anchored position ignores useLocal. Each axis leaves the other as it finds it,
            // so a PositionX and a PositionY tween can run together on one object.
            if (useRectTransform)
                rt.anchoredPosition.x = v;
            else
                setPosition({v, position().y});
            break;
        case TweenType::PositionY:
            if (useRectTransform)
                rt.anchoredPosition.y = v;
            else
                setPosition({position().x, v});
            break;
        case TweenType::ScaleX:
            rt.localScale.x = v;
            break;
        case TweenType::ScaleY:
            rt.localScale.y = v;
            break;
        case TweenType::RotateZ:
            rt.localRotation = v;
            break;
        case TweenType::Rotation: {
            // Turn by what is missing to reach v, so every pass ends exactly on its angle.
            const float sign = axis.z < 0 ? -1.0f : 1.0f;
            // angleSoFar carries over from pass to pass, which lets a loop turn back. With a
            // linear 90 degree turn and Reset, a frame at 72 followed by one at 9 in the next pass
            // turns by -63. The position and the object's own rotation turn by the same delta.
            const float delta = (v - angleSoFar) * sign;
            const Vector2 centre = pointT ? pointT->WorldPosition() : point;
            rt.SetWorldPosition(centre + RotateDegrees(rt.WorldPosition() - centre, delta));
            rt.localRotation += delta;
            angleSoFar = v;
            break;
        }
        case TweenType::RotationPoint:
            setPosition(Vector2::Lerp(fromPoint, toPoint, e));
            break;
        case TweenType::ColourGraphic:
            // The colour is limited to its two ends even when the curve overshoots; without a
            // Graphic on the object nothing is written.
            if (auto* g = gameObject().GetComponent<Graphic>())
                g->color = Color::Lerp(fromColour, toColour, std::clamp(e, 0.0f, 1.0f));
            break;
        case TweenType::PivotX:
            rt.pivot.x = v;
            break;
        case TweenType::PivotY:
            rt.pivot.y = v;
            break;
        case TweenType::RectTransformWidth:
            rt.sizeDelta.x = v;
            break;
        case TweenType::RectTransformHeight:
            rt.sizeDelta.y = v;
            break;
        case TweenType::CanvaGroup:
            if (auto* g = gameObject().GetComponent<CanvasGroup>()) g->alpha = v;
            break;
        case TweenType::PositionZ:
        case TweenType::ScaleZ:
        case TweenType::RotateX:
        case TweenType::RotateY:
        case TweenType::ColourMaterial:
            break;  // no depth and no materials in a 2D UI; no creator makes these
    }
}

}  // namespace brenvik
