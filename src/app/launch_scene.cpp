#include "app/launch_scene.h"

#include "app/theme.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"

namespace brenvik {

void Login::Start() {
    Invoke([] { Engine::Current()->LoadScene(kGameSceneName); }, waitSeconds);
}

void BuildLaunchScene(Scene& scene) {
    GameObject& root = scene.CreateObject("Canvas");
    root.transform().StretchToParent();

    GameObject& bg = scene.CreateObject("Background", &root);
    bg.transform().StretchToParent();
    auto& bgImage = bg.AddComponent<Image>();
    bgImage.color = Theme::kBackgroundTop;
    bgImage.raycastTarget = false;

    GameObject& title = scene.CreateObject("Title", &root);
    title.transform().anchorMin = {0, 0.5f};
    title.transform().anchorMax = {1, 0.5f};
    title.transform().sizeDelta = {-120, 260};
    title.transform().anchoredPosition = {0, 120};
    auto& text = title.AddComponent<Text>();
    text.text = "Brenvik";
    text.fontSize = 180;
    text.fontStyle = FontStyle::Bold;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Theme::kTitle;
    text.raycastTarget = false;

    GameObject& tagline = scene.CreateObject("Tagline", &root);
    tagline.transform().anchorMin = {0, 0.5f};
    tagline.transform().anchorMax = {1, 0.5f};
    tagline.transform().sizeDelta = {-120, 100};
    tagline.transform().anchoredPosition = {0, -60};
    auto& tag = tagline.AddComponent<Text>();
    tag.text = "words on a wheel";
    tag.fontSize = 56;
    tag.alignment = TextAnchor::MiddleCenter;
    tag.color = Theme::kSubtitle;
    tag.raycastTarget = false;

    root.AddComponent<Login>();
}

}  // namespace brenvik
