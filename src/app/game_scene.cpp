#include "app/game_scene.h"

#include "app/script_driver.h"
#include "app/theme.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"

namespace brenvik {

void BuildGameScene(Scene& scene) {
    GameObject& root = scene.CreateObject("Canvas");
    root.transform().StretchToParent();
    GameObject& bg = scene.CreateObject("Background", &root);
    bg.transform().StretchToParent();
    auto& image = bg.AddComponent<Image>();
    image.color = Theme::kBackgroundBottom;
    image.raycastTarget = false;
}

void RegisterGameSceneCommands(ScriptDriver& /*driver*/) {}

}  // namespace brenvik
