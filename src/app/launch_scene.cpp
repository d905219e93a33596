#include "app/launch_scene.h"

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik {
namespace {
double& LaunchWait() {
    static double seconds = kLaunchWaitSeconds;
    return seconds;
}
}  // namespace

void SetLaunchWait(double seconds) { LaunchWait() = seconds; }

void Login::Start() {
    // The engine is looked up when the wait ends, so the callback holds no pointer to this
    // component.
    Invoke([] { Engine::Current()->LoadScene(kGameSceneName); }, waitSeconds);
}

void BuildLaunchScene(Scene& scene) {
    GameObject& root = scene.CreateObject("Canvas");
    root.transform().StretchToParent();

    GameObject& bg = scene.CreateObject("Background", &root);
    bg.transform().StretchToParent();
    Ui::MakePanel(bg, kTheme.screen.backgroundTop, 0).raycastTarget = false;

    GameObject& title = Ui::MakeRect(root, "Title", {0.5f, 0.5f}, {0, 120}, {960, 260});
    Ui::MakeText(title, "Text", "Brenvik", 180, kTheme.screen.title);
    GameObject& tagline = Ui::MakeRect(root, "Tagline", {0.5f, 0.5f}, {0, -60}, {960, 100});
    Ui::MakeText(tagline, "Text", "words on a wheel", 56, kTheme.screen.subtitle, TextAnchor::MiddleCenter, false);

    root.AddComponent<Login>().waitSeconds = LaunchWait();
}

}  // namespace brenvik
