#pragma once
// The automatic layout of a scene. Run it once per frame after the scene's Update and before
// DrawScene (the scene's canvasSize must already match the screen, see ScreenMapping).
//
// Over every active object, for each enabled component: (1) CalculateLayoutInputHorizontal
// bottom-up (children before parents), (2) SetLayoutHorizontal top-down (self controllers
// such as ContentSizeFitter on an object before its groups, parents before children),
// (3) CalculateLayoutInputVertical bottom-up, (4) SetLayoutVertical top-down. Inactive
// subtrees are skipped. Results are visible to code in the next frame's Update.
namespace brenvik {

class Scene;
class GameObject;

void RunLayout(Scene& scene);
// The same passes over one subtree only (e.g. to read laid-out sizes right after building).
void RunLayout(GameObject& root);

}  // namespace brenvik
