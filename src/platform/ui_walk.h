#pragma once
// The walk over the UI that drawing and hit testing share: every active object in draw order
// (roots, then children in sibling order), with what its ancestors pass down to it: the
// canvas transform, the CanvasGroup alpha and raycast blocking, and the RectMask clip.
#include <optional>
#include <vector>

#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/rect_mask.h"
#include "platform/rect_transform.h"
#include "platform/renderer.h"

namespace brenvik {

struct UiNodeState {
    Affine2D world;       // local space to canvas space
    Rect rect;            // the object's rectangle in its own space (RectTransform::rect)
    float alpha = 1;      // product of the CanvasGroup alphas
    bool blocksRaycasts = true;
    std::optional<PixelRect> clip;  // screen pixels the object may draw in and be hit in
};

// The screen-aligned pixel box around a local rectangle, grown by pad pixels.
PixelRect ScreenBox(const Rect& r, const Affine2D& world, const ScreenMapping& mapping, float pad);

// What a walk may leave out whole, besides what is clipped away: for hit tests, subtrees that
// take no touches; for drawing, subtrees at zero alpha. Only when no group ignores its parents
// (such a group could bring a part of the subtree back).
enum class UiSkip { Nothing, NoTouches, Invisible };

// Calls visit(obj, state) for every active, live object below roots, parents before children.
// A subtree clipped away entirely is skipped, and what skip names.
template <class Visit>
void WalkUi(const std::vector<GameObject*>& roots, const ScreenMapping& mapping, Visit&& visit,
            UiSkip skip = UiSkip::Nothing) {
    if (skip != UiSkip::Nothing && CanvasGroup::AnyIgnoresParents()) skip = UiSkip::Nothing;
    struct Walker {
        const ScreenMapping& mapping;
        Visit& visit;
        UiSkip skip;
        void Node(GameObject& obj, UiNodeState state) {
            if (!obj.activeSelf() || obj.destroyed()) return;
            RectTransform& rt = obj.transform();
            const Rect parentRect = state.rect;
            state.world = state.world * rt.LocalMatrixIn(parentRect);
            state.rect = rt.RectIn(parentRect);
            if (obj.mayHaveGroupOrMask()) {
                Groups(obj, state);
                if (skip == UiSkip::NoTouches && !state.blocksRaycasts) return;
                if (skip == UiSkip::Invisible && state.alpha <= 0) return;
            }
            if (state.clip && state.clip->empty()) return;
            visit(obj, state);
            // Walk a copy: drawing may build meshes whose hooks add objects.
            std::vector<GameObject*> children = obj.children();
            for (GameObject* child : children) Node(*child, state);
        }
        void Groups(GameObject& obj, UiNodeState& state) {
            for (CanvasGroup* g : obj.GetComponents<CanvasGroup>()) {
                if (!g->enabled()) continue;
                state.alpha = g->ignoreParentGroups ? g->alpha : state.alpha * g->alpha;
                state.blocksRaycasts =
                    g->ignoreParentGroups ? g->blocksRaycasts : state.blocksRaycasts && g->blocksRaycasts;
            }
            for (RectMask* mask : obj.GetComponents<RectMask>()) {
                if (!mask->enabled()) continue;
                PixelRect box = ScreenBox(state.rect, state.world, mapping, mask->padding);
                state.clip = state.clip ? PixelRect::Intersect(*state.clip, box) : box;
            }
        }
    };
    Walker walker{mapping, visit, skip};
    std::vector<GameObject*> copy = roots;
    for (GameObject* root : copy) {
        UiNodeState top;
        top.rect = root->transform().ParentRect();  // the canvas
        walker.Node(*root, top);
    }
}

}  // namespace brenvik
