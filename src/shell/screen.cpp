/*
 * Shows and hides one screen, either at once or through a fade or swipe. Show and Hide set shown_
 * first and then call Transition, whose finish handlers and ApplyBannerRule read that flag to tell
 * whether the screen is still wanted. Each transition first stops the one before it, so a quick
 * switch back and forth can't leave two animations working on the same screen.
 */
#include "shell/screen.h"

#include "platform/canvas_group.h"
#include "platform/rect_transform.h"
#include "shell/screen_manager.h"

namespace brenvik {

CanvasGroup& Screen::Fader() {
    if (CanvasGroup* g = gameObject().GetComponent<CanvasGroup>()) return *g;
    return gameObject().AddComponent<CanvasGroup>();
}

void Screen::SetVisible(bool visible) {
    CanvasGroup& g = Fader();
    g.alpha = visible ? 1.f : 0.f;
    g.interactable = visible;
    g.blocksRaycasts = visible;
}

void Screen::SetInsets(float top, float bottom) {
    RectTransform& rt = transform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // The anchors span the parent, so sizeDelta is the change from the parent's size. With top 100
    // and bottom 40 the screen is 140 shorter and its centre moves by (40 - 100) / 2 = -30.
    rt.sizeDelta = {0, -(top + bottom)};
    rt.anchoredPosition.y = (bottom - top) / 2;
}

void Screen::Show(bool back, bool immediate) {
    shown_ = true;
    gameObject().SetAsLastSibling();  // the new screen takes the touches during the switch
    Transition(showTransition, true, back, immediate);
}

void Screen::Hide(bool back, bool immediate) {
    shown_ = false;
    Transition(hideTransition, false, back, immediate);
}

void Screen::StopTransitionAnimations() {
    for (auto type : {UIAnimation::Type::Alpha, UIAnimation::Type::PositionX})
        if (UIAnimation* a = UIAnimation::GetAnimation(gameObject(), type)) {
            // Cleared before Stop so that stopping can't run the old transition's finish handler,
            // which might hide a screen that is being shown again.
            a->OnAnimationFinished = nullptr;
            a->Stop();
        }
}

void Screen::Transition(TransitionInfo& info, bool show, bool back, bool immediate) {
    StopTransitionAnimations();
    RectTransform& rt = transform();
    if (info.animate) {
        // A hiding screen needs this too: it has to stay visible while it moves or fades out.
        SetVisible(true);
        const float duration = immediate ? 0.f : info.animationDuration;
        UIAnimation* anim = nullptr;
        if (info.animationType == TransitionInfo::Type::Swipe) {
            const float w = rt.rect().width;
            // show/back -> from: forward shows come from the right, back shows from the left.
            float from = show ? (back ? -w : w) : 0;
            // At width 1080 a forward switch moves the new screen from 1080 to 0 and the old one
            // from 0 to -1080; a back switch mirrors both.
            float to = show ? 0 : (back ? w : -w);
            anim = &UIAnimation::PositionX(rt, from, to, duration);
        } else {
            // A swipe may have been stopped halfway, so a fade first puts the screen back in
            // place.
            rt.anchoredPosition.x = 0;
            anim = &UIAnimation::Alpha(gameObject(), show ? 0.f : 1.f, show ? 1.f : 0.f, duration);
        }
        anim->style = info.animationStyle;
        anim->animationCurve = info.animationCurve;
        anim->startOnFirstFrame = true;
        if (show) {
            anim->OnAnimationFinished = [this](GameObject&) { ApplyBannerRule(); };
        } else {
            anim->OnAnimationFinished = [this](GameObject&) {
                // Only a screen that is still meant to be hidden is switched off and moved back to
                // x 0.
                if (!shown_) {
                    SetVisible(false);
                    transform().anchoredPosition.x = 0;
                }
            };
        }
        anim->Play();
        // Sets the end state now instead of waiting for the animation's next frame. Stopping also
        // clears the finish handler, so the banner rule is called directly here and not a second
        // time later.
        if (immediate) {
            if (!show) {
                StopTransitionAnimations();
                SetVisible(false);
                rt.anchoredPosition.x = 0;
            } else {
                StopTransitionAnimations();
                rt.anchoredPosition.x = 0;
                Fader().alpha = 1;
                ApplyBannerRule();
            }
        }
    } else {
        SetVisible(show);
        rt.anchoredPosition.x = 0;
        if (show) ApplyBannerRule();
    }
    // For an animated transition this is raised when it starts, not when it ends.
    info.onTransition.Invoke();
}

void Screen::ApplyBannerRule() {
    // A hide may have begun in the meantime; a leaving screen must not set the banner for its
    // successor.
    if (!shown_) return;
    if (ScreenManager* sm = ScreenManager::Instance()) sm->OnBannerRule.Invoke(id, adjustForBannerAd);
}

}  // namespace brenvik
