/*
 * Moves a single property of a game object between two stored values by recomputing it from
 * elapsed time each frame. A creator configures a component, Play() looks up the target component
 * and settles the start value, and Restart() either begins the pass or arms the delay. From then
 * on Update() feeds frame time to Advance(), which writes values through ApplyAt() and ends in
 * Finish() or in another Play() for a loop. The delay counter, the playing flag and the frame
 * number of the last Play() are the state that ties these steps together, so settings belong
 * before Play().
 */
#include "playfield/ui_animation.h"

#include <algorithm>
#include <utility>

#include "platform/canvas_group.h"
#include "platform/graphic.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"

namespace brenvik {
namespace {
// Frame times are sums of doubles; a pass that is within this of its end has ended.
constexpr double kTimeEpsilon = 1e-6;
// A frame never runs more passes than this (a tiny duration after a long pause).
constexpr int kMaxPassesPerFrame = 10000;
}  // namespace

// ---- creators and helpers ----

UIAnimation& UIAnimation::CreateUIAnimation(GameObject& obj, Type type, float duration,
                                            bool useCurrentFrom) {
    // Reusing a live component keeps two animations from writing the same property. A reused one
    // that is still running is not stopped here: until Play() is called it carries on with the new
    // duration and target. Loop type, style, delay and handler also survive, so a caller that
    // depends on them has to set them.
    UIAnimation* anim = nullptr;
    for (const auto& c : obj.components()) {
        auto* a = dynamic_cast<UIAnimation*>(c.get());
        if (a && !a->isDestroyed && a->type == type) {
            anim = a;
            break;
        }
    }
    if (!anim) {
        // Added after the loop has ended, because a new component may change the list being
        // walked.
        anim = &obj.AddComponent<UIAnimation>();
        anim->type = type;
    }
    anim->duration = duration;
    anim->useCurrentFrom = useCurrentFrom;
    anim->destroyOnFinish = true;
    return *anim;
}

namespace {
// Leaves fromValue alone; Play() fills it from the object, so a fade that starts late begins from
// the value shown at that time.
UIAnimation& Numeric(GameObject& obj, UIAnimation::Type type, float to, float duration) {
    UIAnimation& a = UIAnimation::CreateUIAnimation(obj, type, duration, true);
    a.toValue = to;
    return a;
}
UIAnimation& Numeric(GameObject& obj, UIAnimation::Type type, float from, float to,
                     float duration) {
    UIAnimation& a = UIAnimation::CreateUIAnimation(obj, type, duration, false);
    a.fromValue = from;
    a.toValue = to;
    return a;
}
}  // namespace

// The rectangle serves to reach its object and is not stored; Init() finds the target again at
// each Play().
UIAnimation& UIAnimation::PositionX(RectTransform& r, float to, float d) {
    return Numeric(r.gameObject(), Type::PositionX, to, d);
}
UIAnimation& UIAnimation::PositionX(RectTransform& r, float from, float to, float d) {
    return Numeric(r.gameObject(), Type::PositionX, from, to, d);
}
UIAnimation& UIAnimation::PositionY(RectTransform& r, float to, float d) {
    return Numeric(r.gameObject(), Type::PositionY, to, d);
}
UIAnimation& UIAnimation::PositionY(RectTransform& r, float from, float to, float d) {
    return Numeric(r.gameObject(), Type::PositionY, from, to, d);
}
UIAnimation& UIAnimation::ScaleX(RectTransform& r, float to, float d) {
    return Numeric(r.gameObject(), Type::ScaleX, to, d);
}
UIAnimation& UIAnimation::ScaleX(RectTransform& r, float from, float to, float d) {
    return Numeric(r.gameObject(), Type::ScaleX, from, to, d);
}
UIAnimation& UIAnimation::ScaleY(RectTransform& r, float to, float d) {
    return Numeric(r.gameObject(), Type::ScaleY, to, d);
}
UIAnimation& UIAnimation::ScaleY(RectTransform& r, float from, float to, float d) {
    return Numeric(r.gameObject(), Type::ScaleY, from, to, d);
}
UIAnimation& UIAnimation::RotationZ(RectTransform& r, float to, float d) {
    return Numeric(r.gameObject(), Type::RotationZ, to, d);
}
UIAnimation& UIAnimation::RotationZ(RectTransform& r, float from, float to, float d) {
    return Numeric(r.gameObject(), Type::RotationZ, from, to, d);
}
UIAnimation& UIAnimation::Width(RectTransform& r, float to, float d) {
    return Numeric(r.gameObject(), Type::Width, to, d);
}
UIAnimation& UIAnimation::Width(RectTransform& r, float from, float to, float d) {
    return Numeric(r.gameObject(), Type::Width, from, to, d);
}
UIAnimation& UIAnimation::Height(RectTransform& r, float to, float d) {
    return Numeric(r.gameObject(), Type::Height, to, d);
}
UIAnimation& UIAnimation::Height(RectTransform& r, float from, float to, float d) {
    return Numeric(r.gameObject(), Type::Height, from, to, d);
}
// Takes the object instead of a group, since Init() adds a CanvasGroup when none exists yet.
UIAnimation& UIAnimation::Alpha(GameObject& obj, float to, float d) {
    return Numeric(obj, Type::Alpha, to, d);
}
UIAnimation& UIAnimation::Alpha(GameObject& obj, float from, float to, float d) {
    return Numeric(obj, Type::Alpha, from, to, d);
}
UIAnimation& UIAnimation::Color(Graphic& g, brenvik::Color to, float d) {
    UIAnimation& a = CreateUIAnimation(g.gameObject(), Type::Color, d, true);
    a.toColor = to;
    return a;
}
UIAnimation& UIAnimation::Color(Graphic& g, brenvik::Color from, brenvik::Color to, float d) {
    UIAnimation& a = CreateUIAnimation(g.gameObject(), Type::Color, d, false);
    a.fromColor = from;
    a.toColor = to;
    return a;
}

namespace {
// Animations that an earlier fn call destroys are still visited, because the live test happens
// while collecting. Play() and DestroyAnimation() return at once for those.
template <class Fn>
void ForEachLive(GameObject& obj, Fn fn) {
    // Collected first: fn may add or remove components.
    std::vector<UIAnimation*> anims;
    for (const auto& c : obj.components())
        if (auto* a = dynamic_cast<UIAnimation*>(c.get()); a && !a->isDestroyed) anims.push_back(a);
    for (UIAnimation* a : anims) fn(*a);
}
}  // namespace

void UIAnimation::PlayAllById(GameObject& obj, const std::string& id) {
    ForEachLive(obj, [&](UIAnimation& a) {
        if (a.id == id) a.Play();
    });
}

void UIAnimation::StopAllById(GameObject& obj, const std::string& id) {
    ForEachLive(obj, [&](UIAnimation& a) {
        if (a.id == id) a.Stop();
    });
}

UIAnimation* UIAnimation::GetAnimation(GameObject& obj, Type type) {
    for (const auto& c : obj.components())
        if (auto* a = dynamic_cast<UIAnimation*>(c.get()); a && a->type == type) return a;
    return nullptr;
}

std::vector<UIAnimation*> UIAnimation::GetAnimationsById(GameObject& obj, const std::string& id) {
    std::vector<UIAnimation*> out;
    ForEachLive(obj, [&](UIAnimation& a) {
        if (a.id == id) out.push_back(&a);
    });
    return out;
}

// Goes around Finish(), so no finish handler is called.
void UIAnimation::DestroyAllAnimations(GameObject& obj) {
    ForEachLive(obj, [](UIAnimation& a) { a.DestroyAnimation(); });
}

// The new text is set while the old one is fully transparent: with duration 0.6 the fade out takes
// 0.3 s and the fade in another 0.3 s. The colour is captured at the call, and the text ends at
// alpha 1 whatever alpha it had before. A second call during the fade out reuses that animation
// and replaces its handler, so the first call's text is not shown.
void UIAnimation::SwapText(Text& text, std::string newText, float duration) {
    const brenvik::Color c = text.color;
    UIAnimation& out = Color(text, c.WithAlpha(1), c.WithAlpha(0), duration / 2);
    out.style = Style::EaseOut;
    out.OnAnimationFinished = [&text, c, newText = std::move(newText), duration](GameObject&) {
        text.text = newText;
        UIAnimation& in = Color(text, c.WithAlpha(0), c.WithAlpha(1), duration / 2);
        in.style = Style::EaseOut;
        // The component may be a reused one that still carries a handler; clearing it stops an old
        // callback from running after the fade in.
        in.OnAnimationFinished = nullptr;
        in.Play();
    };
    out.Play();
}

// ---- playing ----

void UIAnimation::Start() {
    if (playOnStart) Play();
}

// Runs at each Play(), looping passes included, so target pointers are refreshed. Once a group has
// been added, later calls find it and leave canvasGroupAdded set, which DestroyAnimation() relies
// on to remove it.
bool UIAnimation::Init() {
    switch (type) {
        case Type::Color:
            graphic = gameObject().GetComponent<Graphic>();
            break;
        case Type::Alpha:
            canvasGroup = gameObject().GetComponent<CanvasGroup>();
            if (!canvasGroup) {
                canvasGroup = &gameObject().AddComponent<CanvasGroup>();
                canvasGroup->blocksRaycasts = false;
                canvasGroupAdded = true;
            }
            break;
        default:
            rectT = &transform();
            break;
    }
    return true;
}

bool UIAnimation::Check() const {
    switch (type) {
        case Type::Color:
            return graphic != nullptr;
        case Type::Alpha:
            return canvasGroup != nullptr;
        default:
            return rectT != nullptr;
    }
}

// The order matters: Init() must find the graphic or group before Check() can test it and before
// the current value can be read from it.
void UIAnimation::Play() {
    if (isDestroyed) return;
    Init();
    if (!Check()) return;
    if (useCurrentFrom) {
        if (type == Type::Color)
            fromColor = CurrentColor();
        else
            fromValue = CurrentValue();
    }
    // Here Finish() runs inside Play(), so the handler has already been called when Play()
    // returns.
    if (reducedMotion) {
        // The end state at once; a loop holds its second value and stops.
        playFrame_ = scene().clock().frameCount();
        isPlaying = false;
        delayLeft_ = 0;
        elapsedTime = duration;
        ApplyAt(duration);
        if (loopType == LoopType::None) Finish();
        return;
    }
    Restart();
}

// Play() comes through here for the first pass and for each looping one. isPlaying stays false
// during a delay; delayLeft_ above zero is what marks the animation as waiting.
void UIAnimation::Restart() {
    playFrame_ = scene().clock().frameCount();
    isPlaying = false;
    elapsedTime = 0;
    delayLeft_ = 0;
    if (startOnFirstFrame) ApplyAt(0);
    if (startDelay <= 0)
        Begin();
    else
        delayLeft_ = startDelay;
}

void UIAnimation::Begin() {
    elapsedTime = 0;
    isPlaying = true;
}

// Does not call the handler or remove the component. There is no resuming: a later Play() starts
// again at time 0.
void UIAnimation::Stop() {
    isPlaying = false;
    delayLeft_ = 0;
}

// A non-looping animation counts even when hidden, so frames keep coming until it reaches its end
// and its handler.
bool UIAnimation::IsMovingOnScreen() const {
    return IsRunning() && (loopType == LoopType::None || CanvasGroups::Alpha(gameObject()) > 0);
}

// The frame request comes before the playFrame_ test; otherwise the frame in which Play() ran
// would return without asking for the next one.
void UIAnimation::Update() {
    if (!isPlaying && delayLeft_ <= 0) return;
    // Moves by frame time: the loop must not sleep while it runs. A hidden looping one goes on
    // with the frames that run for other reasons.
    if (IsMovingOnScreen()) scene().RequestFrame();
    // Play() during this frame: the animation starts counting with the next one.
    if (scene().clock().frameCount() == playFrame_) return;
    Advance(scene().clock().deltaTime());
}

// Spends dt piece by piece. With duration 0.5, elapsed 0.4 and dt 0.2, the pass ends with 0.1 left
// over, and a loop without delay continues at 0.1 of its next pass in the same frame. With a
// startDelay of 0.3, that 0.1 shortens the delay to 0.2 instead. Time remaining when the pass
// limit is reached is dropped.
void UIAnimation::Advance(double dt) {
    for (int pass = 0; pass < kMaxPassesPerFrame; ++pass) {
        if (delayLeft_ > 0) {
            if (dt + kTimeEpsilon < delayLeft_) {
                delayLeft_ -= dt;
                return;
            }
            dt = std::max(0.0, dt - delayLeft_);
            delayLeft_ = 0;
            Begin();
        }
        if (!isPlaying) return;
        elapsedTime += dt;
        if (elapsedTime + kTimeEpsilon < duration) {
            ApplyAt(elapsedTime);
            return;
        }
        // Can be slightly negative without the max: 0.4999995 already counts as the end of a 0.5
        // pass.
        const double leftover = std::max(0.0, elapsedTime - duration);
        ApplyAt(duration);
        isPlaying = false;
        if (loopType == LoopType::None) {
            Finish();
            return;
        }
        if (loopType == LoopType::Reverse) {
            // A move from 0 to 10 becomes 10 to 0, then 0 to 10 again. Both pairs are swapped
            // whatever the type, as the unused pair has no effect.
            std::swap(fromValue, toValue);
            std::swap(fromColor, toColor);
        }
        // Later passes run between the two stored values, also when the first one started
        // from the object's value.
        useCurrentFrom = false;
        // Also stamps playFrame_ with this frame, but the loop here does not test it, so the
        // leftover time still counts.
        Play();
        // A zero-length pass loops once per frame; a pass that ended exactly on this frame
        // shows its end value until the next one.
        if (duration <= 0 || leftover <= kTimeEpsilon) return;
        dt = leftover;
    }
}

// Destroying first marks the component, so a creator called by the handler does not pick it for
// reuse. Members are still read afterwards, which relies on Destroy() not freeing the component at
// once.
void UIAnimation::Finish() {
    if (destroyOnFinish) DestroyAnimation();
    if (OnAnimationFinished) {
        // Kept alive across the call: the handler may replace it (SwapText does).
        auto handler = OnAnimationFinished;
        handler(gameObject());
    }
}

// isDestroyed is set first: it makes a repeated call harmless and blocks any later Play(). A
// CanvasGroup that was already on the object is left in place.
void UIAnimation::DestroyAnimation() {
    if (isDestroyed) return;
    isDestroyed = true;
    isPlaying = false;
    delayLeft_ = 0;
    if (canvasGroupAdded && canvasGroup) {
        GameObject::Destroy(canvasGroup);
        canvasGroup = nullptr;
        canvasGroupAdded = false;
    }
    GameObject::Destroy(this);
}

// ---- values ----

float UIAnimation::Ease(float t) const {
    switch (style) {
        case Style::Linear:
            return t;
        case Style::EaseIn:
            return t * t * t;
        case Style::EaseOut: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Style::Custom:
            return animationCurve.Evaluate(t);
    }
    return t;
}

// A duration of zero or less gives the end of the curve at once and avoids dividing by zero. The
// eased value is not clamped, so a custom curve may overshoot: a result of 1.2 on a move from 0 to
// 10 gives 12.
float UIAnimation::ValueAt(double x) const {
    float t = duration > 0 ? static_cast<float>(std::min<double>(x, duration) / duration) : 1.0f;
    return fromValue + (toValue - fromValue) * Ease(t);
}

// Clamped, unlike ValueAt(), so an overshooting curve cannot push colour channels past the two end
// colours.
brenvik::Color UIAnimation::ColorAt(double x) const {
    float t = duration > 0 ? static_cast<float>(std::min<double>(x, duration) / duration) : 1.0f;
    return brenvik::Color::Lerp(fromColor, toColor, std::clamp(Ease(t), 0.0f, 1.0f));
}

// Must read the same field that ApplyAt() writes for each type, or an animation from the current
// value would jump at its start.
float UIAnimation::CurrentValue() const {
    const RectTransform& rt = transform();
    switch (type) {
        case Type::PositionX:
            return rt.anchoredPosition.x;
        case Type::PositionY:
            return rt.anchoredPosition.y;
        case Type::ScaleX:
            return rt.localScale.x;
        case Type::ScaleY:
            return rt.localScale.y;
        case Type::RotationZ:
            return rt.localRotation;
        case Type::Width:
            return rt.sizeDelta.x;
        case Type::Height:
            return rt.sizeDelta.y;
        case Type::Alpha:
            return canvasGroup ? canvasGroup->alpha : 1.0f;
        case Type::Color:
            return 0;
    }
    return 0;
}

brenvik::Color UIAnimation::CurrentColor() const {
    return graphic ? graphic->color : brenvik::Color::White();
}

// Writes a single axis and leaves the other alone, so PositionX and PositionY animations can run
// together on one object. Values are computed from the stored ends, not added up, so anything else
// that sets the property meanwhile is overwritten at the next step.
void UIAnimation::ApplyAt(double x) {
    if (type == Type::Color) {
        if (graphic) graphic->color = ColorAt(x);
        return;
    }
    const float v = ValueAt(x);
    RectTransform& rt = transform();
    switch (type) {
        case Type::PositionX:
            rt.anchoredPosition.x = v;
            break;
        case Type::PositionY:
            rt.anchoredPosition.y = v;
            break;
        case Type::ScaleX:
            rt.localScale.x = v;
            break;
        case Type::ScaleY:
            rt.localScale.y = v;
            break;
        case Type::RotationZ:
            rt.localRotation = v;
            break;
        case Type::Width:
            rt.sizeDelta.x = v;
            break;
        case Type::Height:
            rt.sizeDelta.y = v;
            break;
        case Type::Alpha:
            if (canvasGroup) canvasGroup->alpha = v;
            break;
        case Type::Color:
            break;
    }
}

}  // namespace brenvik
