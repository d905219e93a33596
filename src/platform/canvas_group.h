#pragma once
// Group fader: sets the alpha of a whole subtree and whether it takes pointer events.
//
// Drawing multiplies `alpha` down the hierarchy (an ignoreParentGroups group starts afresh).
// blocksRaycasts=false makes every graphic of the subtree invisible to hit tests;
// interactable=false leaves hits alone but makes buttons, toggles and sliders inside ignore
// them (Selectable::IsInteractable).
#include "platform/game_object.h"

namespace brenvik {

class CanvasGroup : public Component {
  public:
    CanvasGroup();
    ~CanvasGroup() override;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether any live group ignores its parents. Without one, a walk of the UI can skip a
    // subtree whose group hides it (alpha 0) or takes its touches away, whole: hidden screens
    // hold most of the objects.
    static bool AnyIgnoresParents();
};

namespace CanvasGroups {
// False when an active group on obj's chain (up to ignoreParentGroups) is not interactable.
bool Interactable(const GameObject& obj);
// The alpha obj is drawn with: the product of the active groups on its chain.
float Alpha(const GameObject& obj);
}  // namespace CanvasGroups

}  // namespace brenvik
