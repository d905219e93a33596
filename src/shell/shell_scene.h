#pragma once
// Builds the application shell into a scene: the layers, the full-screen background, the top
// bar (back button, pack, category and level captions), the screen manager, the popup
// manager, the UI controller, every registered screen (with its parts) and every registered
// popup. The game scene then puts the play field into the "game" screen and wires it.
#include "shell/shell_registry.h"

namespace brenvik {

class Scene;

struct ShellObjects {
    ShellLayers layers;
    class ScreenManager* screenManager = nullptr;
    class PopupManager* popupManager = nullptr;
    class UIController* uiController = nullptr;
    class Image* shade = nullptr;  // over the background, for contrast
};

ShellObjects BuildShell(Scene& scene);

}  // namespace brenvik
