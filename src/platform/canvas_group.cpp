#include "platform/canvas_group.h"

namespace brenvik {

namespace {
// Calls fn on every active group from obj upwards until one ignores its parents; fn returns
// false to stop early.
template <class Fn>
void ForGroups(const GameObject& obj, Fn fn) {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroups::Interactable(const GameObject& obj) {
    bool on = true;
    ForGroups(obj, [&](const CanvasGroup& g) {
        if (!g.interactable) on = false;
        return on;
    });
    return on;
}

float CanvasGroups::Alpha(const GameObject& obj) {
    float alpha = 1;
    ForGroups(obj, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return alpha > 0;
    });
    return alpha;
}

}  // namespace brenvik
