#include "platform/layout_pass.h"

#include <vector>

#include "platform/layout_element.h"
#include "platform/scene.h"

namespace brenvik {

namespace {
// Active objects of a subtree in depth-first pre-order (parents before children).
void Collect(GameObject& obj, std::vector<GameObject*>& out) {
    if (!obj.activeSelf() || obj.destroyed()) return;
    out.push_back(&obj);
    for (GameObject* child : obj.children()) Collect(*child, out);
}

template <class T, class Fn>
void ForEach(GameObject& obj, Fn fn) {
    for (auto& c : obj.components()) {
        auto* t = dynamic_cast<T*>(c.get());
        if (t && c->isActiveAndEnabled()) fn(*t);
    }
}

void Controls(GameObject& obj, bool horizontal) {
    // Self controllers (fitters) size this object before its groups place the children.
    ForEach<ILayoutSelfController>(obj, [&](ILayoutSelfController& c) {
        horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
    });
    ForEach<ILayoutController>(obj, [&](ILayoutController& c) {
        if (dynamic_cast<ILayoutSelfController*>(&c)) return;
        horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
    });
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
    for (GameObject* root : scene.roots()) Collect(*root, order);
    Run(order);
}

void RunLayout(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    std::vector<GameObject*> order;
    Collect(root, order);
    Run(order);
}

}  // namespace brenvik
