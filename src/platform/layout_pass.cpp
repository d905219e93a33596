#include "platform/layout_pass.h"

#include <cstdint>
#include <vector>

#include "platform/canvas_group.h"
#include "platform/layout_element.h"
#include "platform/scene.h"

namespace brenvik {

namespace {
// Whether a group on obj hides it and everything below (alpha 0).
bool HiddenByGroup(const GameObject& obj) {
    if (!obj.mayHaveGroupOrMask()) return false;
    for (const CanvasGroup* g : obj.GetComponents<CanvasGroup>())
        if (g->enabled() && g->alpha <= 0) return true;
    return false;
}

// Active objects of a subtree in depth-first pre-order (parents before children). skipHidden
// leaves out subtrees a group hides: they are laid out again on the frame they show.
void Collect(GameObject& obj, std::vector<GameObject*>& out, bool skipHidden) {
    if (!obj.activeSelf() || obj.destroyed()) return;
    if (skipHidden && HiddenByGroup(obj)) return;
    out.push_back(&obj);
    for (GameObject* child : obj.children()) Collect(*child, out, skipHidden);
}

enum : std::uint8_t { kElement = 1, kController = 2, kSelfController = 4 };

std::uint8_t Roles(Component& c) {
    if (c.layoutRoles == Component::kLayoutRolesUnknown)
        c.layoutRoles = static_cast<std::uint8_t>((dynamic_cast<ILayoutElement*>(&c) ? kElement : 0) |
                                                  (dynamic_cast<ILayoutController*>(&c) ? kController : 0) |
                                                  (dynamic_cast<ILayoutSelfController*>(&c) ? kSelfController : 0));
    return c.layoutRoles;
}

template <class T> constexpr std::uint8_t kRoleOf = 0;
template <> constexpr std::uint8_t kRoleOf<ILayoutElement> = kElement;
template <> constexpr std::uint8_t kRoleOf<ILayoutController> = kController;
template <> constexpr std::uint8_t kRoleOf<ILayoutSelfController> = kSelfController;

// Calls fn on each active, enabled component of obj that is a T. exclude: roles to pass over.
template <class T, class Fn>
void ForEach(GameObject& obj, Fn fn, std::uint8_t exclude = 0) {
    for (auto& c : obj.components()) {
        const std::uint8_t roles = Roles(*c);
        // The pass collects active objects only, so enabled is all that is left to ask.
        if (!(roles & kRoleOf<T>) || (roles & exclude) || !c->enabled() || c->destroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
    }
}

void Controls(GameObject& obj, bool horizontal) {
    // Self controllers (fitters) size this object before its groups place the children.
    ForEach<ILayoutSelfController>(obj, [&](ILayoutSelfController& c) {
        horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
    });
    ForEach<ILayoutController>(
        obj, [&](ILayoutController& c) { horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical(); },
        kSelfController);
}

void Run(const std::vector<GameObject*>& order) {
    // Reverse pre-order visits every child before its parent.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        ForEach<ILayoutElement>(**it,
                                [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    for (GameObject* obj : order) Controls(*obj, true);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        ForEach<ILayoutElement>(**it, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    for (GameObject* obj : order) Controls(*obj, false);
}
}  // namespace

void RunLayout(Scene& scene) {
    std::vector<GameObject*> order;
    order.reserve(scene.objectCount());
    // Hidden screens hold most of the objects; a group ignoring its parents could show a part.
    const bool skipHidden = !CanvasGroup::AnyIgnoresParents();
    for (GameObject* root : scene.roots()) Collect(*root, order, skipHidden);
    Run(order);
}

void RunLayout(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    std::vector<GameObject*> order;
    Collect(root, order, false);
    Run(order);
}

}  // namespace brenvik
