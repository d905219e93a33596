#pragma once
// The first scene: the game's name on its background; after 1 second it loads the game scene.
// A host that has already shown its own loading screen while the content arrived (the web page)
// sets the wait to nothing, so the game opens as soon as it is ready.
#include "platform/singleton_component.h"

namespace brenvik {

class Scene;

inline constexpr const char* kLaunchSceneName = "Launch";
inline constexpr const char* kGameSceneName = "Main_Grid";
inline constexpr double kLaunchWaitSeconds = 1.0;

// The launch scene's single behaviour: waits, then loads "Main_Grid". It signs nobody in.
class Login : public Component {
public:
    double waitSeconds = kLaunchWaitSeconds;
    void Start() override;
};

// The wait of the launch scenes built from now on (kLaunchWaitSeconds unless set).
void SetLaunchWait(double seconds);

void BuildLaunchScene(Scene& scene);

}  // namespace brenvik
