#include "playfield/popup.h"

#include "platform/canvas_group.h"
#include "platform/rect_transform.h"
#include "playfield/ui_animation.h"

namespace brenvik {

AnimationCurve Popup::DefaultZoomCurve() {
    // The scale passes full size to reach 1.06 at 0.7 of the time, then settles at 1; with the
    // default 0.25 seconds the peak comes at 0.175.
    return AnimationCurve({{0, 0, 0, 2.4f}, {0.7f, 1.06f, 0, 0}, {1, 1, 0, 0}});
}

CanvasGroup& Popup::Fader() {
    if (CanvasGroup* g = gameObject().GetComponent<CanvasGroup>()) return *g;
    return gameObject().AddComponent<CanvasGroup>();
}

bool Popup::BeginShowing(std::function<void(const std::any*)> closed) {
    callback_ = std::move(closed);
    if (isShowing) return false;
    isShowing = true;
    gameObject().SetActive(true);
    gameObject().SetAsLastSibling();  // over every popup opened before
    CanvasGroup& fader = Fader();
    fader.interactable = true;
    fader.blocksRaycasts = true;

    auto& alpha = UIAnimation::Alpha(gameObject(), 0, 1, animDuration);
    alpha.startOnFirstFrame = true;
    alpha.OnAnimationFinished = nullptr;  // a hide still fading out must not deactivate us
    if (animType == AnimType::Zoom) {
        alpha.style = UIAnimation::Style::EaseOut;
        if (animContainer) {
            for (auto* scale : {&UIAnimation::ScaleX(*animContainer, 0, 1, animDuration),
                                &UIAnimation::ScaleY(*animContainer, 0, 1, animDuration)}) {
                scale->style = UIAnimation::Style::Custom;
                scale->animationCurve = animCurve;
                scale->startOnFirstFrame = true;
                scale->Play();
            }
        }
    } else {
        alpha.style = UIAnimation::Style::Linear;
        if (animContainer) animContainer->localScale = {1, 1};
    }
    alpha.Play();
    return true;
}

void Popup::Finish(const std::any* answer) {
    if (!isShowing) return;
    isShowing = false;
    std::function<void(const std::any*)> closed = std::move(callback_);
    callback_ = nullptr;

    CanvasGroup& fader = Fader();
    fader.interactable = false;  // a closing card takes no more taps, and lets them through
    fader.blocksRaycasts = false;
    auto& alpha = UIAnimation::Alpha(gameObject(), 1, 0, animDuration);
    alpha.style = UIAnimation::Style::EaseOut;
    alpha.startOnFirstFrame = true;
    alpha.OnAnimationFinished = [this](GameObject& obj) {
        if (!isShowing) obj.SetActive(false);
    };
    alpha.Play();
    OnHiding();
    if (closed) closed(answer);
}

}  // namespace brenvik
