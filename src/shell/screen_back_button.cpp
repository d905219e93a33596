/*
 * Fades the back button in when the home screen is left and out when it is entered, and turns a
 * click into ScreenManager::Back. Awake hides the button and subscribes to screen switches, so the
 * manager has to exist by then; OnDestroy drops the subscription. Touch handling goes by the
 * group's flags and not by its alpha.
 */
#include "shell/screen_back_button.h"

#include "platform/button.h"
#include "platform/canvas_group.h"
#include "playfield/ui_animation.h"
#include "shell/screen_manager.h"

namespace brenvik {
namespace {

CanvasGroup& GroupOf(GameObject& obj) {
    if (CanvasGroup* g = obj.GetComponent<CanvasGroup>()) return *g;
    return obj.AddComponent<CanvasGroup>();
}

}  // namespace

void ScreenBackButton::FadePart(GameObject& part, float from, float to, float duration) {
    CanvasGroup& group = GroupOf(part);
    // Set from the target before the fade starts: a part fading out stops taking touches at once,
    // and one fading in takes them from the beginning.
    group.interactable = to > 0;
    group.blocksRaycasts = to > 0;
    auto& fade = UIAnimation::Alpha(part, from, to, duration);
    fade.style = UIAnimation::Style::EaseOut;
    fade.startOnFirstFrame = true;
    fade.Play();
}

void ScreenBackButton::HidePart(GameObject& part) {
    CanvasGroup& group = GroupOf(part);
    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;
}

bool ScreenBackButton::Shown(const GameObject* part) {
    if (!part || !part->activeInHierarchy()) return false;
    const CanvasGroup* g = part->GetComponent<CanvasGroup>();
    // Goes by interactable, so a part still fading out already counts as hidden. A part without a
    // group counts as shown if it is active.
    return !g || g->interactable;
}

void ScreenBackButton::Awake() {
    if (auto* button = gameObject().GetComponent<Button>())
        button->onClick.AddListener([] {
            if (ScreenManager* sm = ScreenManager::Instance()) sm->Back();
        });
    HidePart(gameObject());
    if (ScreenManager* sm = ScreenManager::Instance())
        listener_ = sm->OnSwitchingScreens.AddListener([this](const std::string& from, const std::string& to) {
            ScreenManager* manager = ScreenManager::Instance();
            const std::string home = manager ? manager->HomeScreenId() : "main";
            // A switch between two screens other than home matches neither branch, so the button
            // stays visible without fading again.
            if (to == home)
                FadePart(gameObject(), 1, 0, fadeDuration);
            else if (from == home)
                FadePart(gameObject(), 0, 1, fadeDuration);
        });
}

void ScreenBackButton::OnDestroy() {
    // Unset when Awake found no manager, so there is nothing to remove.
    if (!listener_) return;
    if (ScreenManager* sm = ScreenManager::Instance()) sm->OnSwitchingScreens.RemoveListener(listener_);
}

}  // namespace brenvik
