/*
 * Combines the canvas groups found from an object up through its parents. Alpha and Interactable
 * each hand ForGroups a small function that gathers the result and ends the walk once it is
 * settled. Separately, constructors and destructors keep a list of live groups for
 * AnyIgnoresParents.
 */
#include "platform/canvas_group.h"

#include <algorithm>
#include <vector>

namespace brenvik {

namespace {
std::vector<const CanvasGroup*>& LiveGroups() {
    static auto* live = new std::vector<const CanvasGroup*>();  // outlives static destructors
    return *live;
}

// Calls fn on every active group from obj upwards until one ignores its parents; fn returns
// false to stop early.
template <class Fn>
void ForGroups(const GameObject& obj, Fn fn) {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            // Only marks the stop, so further groups on the same object still count before the
            // walk ends.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

CanvasGroup::CanvasGroup() { LiveGroups().push_back(this); }

// The list does not own its groups, so each must leave it before its address goes stale.
CanvasGroup::~CanvasGroup() { std::erase(LiveGroups(), this); }

bool CanvasGroup::AnyIgnoresParents() {
    const auto& live = LiveGroups();
    // Disabled groups count too, although ForGroups passes over them.
    return std::any_of(live.begin(), live.end(), [](const CanvasGroup* g) { return g->ignoreParentGroups; });
}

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
        // Groups of 0.5 and 0.5 give 0.25; once the product is 0, no parent can change it.
        alpha *= g.alpha;
        return alpha > 0;
    });
    return alpha;
}

}  // namespace brenvik
