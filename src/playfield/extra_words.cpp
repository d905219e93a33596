/*
 * Builds the extra-word badge and runs its sideways shake. Create makes the background and two
 * labels, and SetNumExtraWordsFound rewrites the count. ShakeContainer records the resting x in
 * restX_ and starts ShakeSteps; shakeRoutine_ stays non-zero while that sequence is under way and
 * tells both ShakeContainer and OnDisable that restX_, not the current position, is the true
 * place.
 */
#include "playfield/extra_words.h"

#include <string>

#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_effects.h"
#include "playfield/ui_utilities.h"

namespace brenvik {
namespace {
// Both overflow modes let a long number run past its box instead of being wrapped or cut.
Text& AddLabel(GameObject& obj, int size, Color color) {
    auto& t = obj.AddComponent<Text>();
    t.fontSize = size;
    t.fontStyle = FontStyle::Bold;
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    t.verticalOverflow = VerticalWrapMode::Overflow;
    t.raycastTarget = false;
    return t;
}
}  // namespace

ExtraWords& ExtraWords::Create(GameObject& parent, const Style& style) {
    Scene& scene = parent.scene();
    GameObject& root = scene.CreateObject("ExtraWords", &parent);
    root.transform().sizeDelta = style.size;
    auto& indicator = root.AddComponent<ExtraWords>();

    auto& bg = root.AddComponent<Image>();
    bg.shape = Image::Shape::RoundedRectangle;
    bg.cornerRadius = style.cornerRadius;
    bg.color = style.background;
    bg.raycastTarget = false;

    GameObject& caption = scene.CreateObject("Caption", &root);
    RectTransform& crt = caption.transform();
    // With a zero sizeDelta the label fills exactly its anchored band: at a height of 150 the
    // caption spans 93 to 142.5 and the count 7.5 to 97.5.
    crt.anchorMin = {0, 0.62f};
    crt.anchorMax = {1, 0.95f};
    crt.sizeDelta = {};
    AddLabel(caption, style.labelFontSize, style.labelColor).text = "EXTRA";

    GameObject& count = scene.CreateObject("ExtraWordsText", &root);
    RectTransform& nrt = count.transform();
    nrt.anchorMin = {0, 0.05f};
    nrt.anchorMax = {1, 0.65f};
    nrt.sizeDelta = {};
    indicator.extraWordsText = &AddLabel(count, style.countFontSize, style.countColor);
    indicator.extraWordsText->text = std::to_string(0);
    return indicator;
}

void ExtraWords::SetNumExtraWordsFound(int value) {
    if (extraWordsText) extraWordsText->text = std::to_string(value);
}

void ExtraWords::ShakeContainer() {
    // Two overlapping shakes would make the second one rest where the first had swung to.
    const bool running = shakeRoutine_ != 0;
    if (running) StopCoroutine(shakeRoutine_);
    // If the badge rests at 40 and is at 47 in mid-swing, a second call still uses 40. When no
    // shake is running the position is read afresh, so the badge may be moved between shakes.
    const float x0 = running ? restX_ : transform().anchoredPosition.x;
    restX_ = x0;
    shakeRoutine_ = StartCoroutine(ShakeSteps(x0));
}

Sequence ExtraWords::ShakeSteps(float x0) {
    // The last of the steps is the move back to x0.
    co_await ShakeSequence(transform(), x0, kShakeAmplitude, kShakeSteps - 1, kShakeStepTime, +1);
    // Waits out that final move, so IsShaking stays true until the badge is back.
    co_await WaitForAnimation(kShakeStepTime);
    shakeRoutine_ = 0;
}

void ExtraWords::OnDisable() {
    // Deactivation stops the shake part-way; without this the indicator would stay off its
    // place and count as shaking for good.
    if (!shakeRoutine_) return;
    StopCoroutine(shakeRoutine_);
    shakeRoutine_ = 0;
    // The move is removed before x is written, so that it cannot carry the badge away again.
    if (UIAnimation* move = UIAnimation::GetAnimation(gameObject(), UIAnimation::Type::PositionX))
        move->DestroyAnimation();
    transform().anchoredPosition.x = restX_;
}

Rect ExtraWords::TargetRect() const {
    return Utilities::WorldRect(transform());
}

}  // namespace brenvik
