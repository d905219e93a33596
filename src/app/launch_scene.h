#pragma once
// The first scene: the game's name on its background; after 1 second it loads the game scene.
#include "platform/singleton_component.h"

namespace brenvik {

class Scene;

inline constexpr const char* kLaunchSceneName = "Launch";
inline constexpr const char* kGameSceneName = "Main_Grid";

// The launch scene's single behaviour: waits, then loads "Main_Grid". It signs nobody in.
class Login : public Component {
public:
    double waitSeconds = 1.0;
    void Start() override;
};

void BuildLaunchScene(Scene& scene);

}  // namespace brenvik
