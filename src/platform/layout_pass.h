#pragma once
// The automatic layout of a scene. Run it once per frame after the scene's Update and before
// DrawScene (the scene's canvasSize must already match the screen, see ScreenMapping).
//
// Over every active object, for each enabled component: (1) CalculateLayoutInputHorizontal
// bottom-up (children before parents), (2) SetLayoutHorizontal top-down (self controllers
// such as ContentSizeFitter on an object before its groups, parents before children),
// (3) CalculateLayoutInputVertical bottom-up, (4) SetLayoutVertical top-down. Inactive
// subtrees are skipped, and so are subtrees a CanvasGroup hides (alpha 0: a screen that is not
// shown) unless some group ignores its parents; they are laid out on the frame they show, before
// it is drawn. Results are visible to code in the next frame's Update. RunLayout(root) lays
// out everything below root, hidden or not.
namespace brenvik {

class Scene;
class GameObject;

void RunLayout(Scene& scene);
// The same passes over one subtree only, hidden parts included (e.g. to read laid-out sizes
// right after building).
void RunLayout(GameObject& root);

}  // namespace brenvik
