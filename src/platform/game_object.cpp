/*
 * Carries activity, destruction and re-parenting through a tree of objects and calls the component
 * hooks that follow from them. The hooks hang on three flags: awoken_ lets Awake run once,
 * enabledCalled_ pairs OnEnable with OnDisable, and destroyed_ ends both. SetActive, SetParent and
 * MarkDestroyed hand the old effective activity to PropagateActive, which compares it with the new
 * one and walks down the subtree. Timers and sequences are kept by the Scene, which is also told
 * of added components, root changes and destruction.
 */
#include "platform/game_object.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas_group.h"
#include "platform/rect_mask.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"

namespace brenvik {

// ---- Component ----

Component::~Component() = default;

RectTransform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

// Callers run this before the matching hook, so a hook that switches its own component on or off
// again already finds the new state and is not called twice.
void Component::SetEnabledCalled(bool value) {
    if (enabledCalled_ == value) return;
    enabledCalled_ = value;
    scene().SetLive(this, value);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive object only the wish is stored; PropagateActive reads enabled_ when the
    // object becomes active and calls OnEnable then.
    if (!awoken_ || destroyed_ || !owner_->activeInHierarchy()) return;
    if (value && !enabledCalled_) {
        SetEnabledCalled(true);
        OnEnable();
    } else if (!value && enabledCalled_) {
        SetEnabledCalled(false);
        OnDisable();
    }
}

TaskId Component::Invoke(std::function<void()> fn, double delay) {
    return scene().AddTimer(this, std::move(fn), delay, 0);
}
TaskId Component::InvokeRepeating(std::function<void()> fn, double delay, double period) {
    // Invoke passes a period of 0 for a timer that runs once, so a repeating one with no positive
    // period gets a tiny one instead.
    return scene().AddTimer(this, std::move(fn), delay, period > 0 ? period : 1e-9);
}
void Component::CancelInvoke(TaskId id) { scene().CancelTimer(id); }
void Component::CancelInvoke() { scene().CancelTimers(this); }
bool Component::IsInvoking() const { return scene().HasTimers(this); }

TaskId Component::StartCoroutine(Sequence sequence) {
    if (destroyed_ || !sequence.valid()) return 0;
    return scene().AddSequence(this, std::move(sequence));
}
void Component::StopCoroutine(TaskId id) { scene().StopSequence(id); }
void Component::StopAllCoroutines() { scene().StopSequences(this); }

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // One inactive or destroyed ancestor is enough to make the whole subtree below it inactive.
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    if (auto* rt = dynamic_cast<RectTransform*>(raw); rt && !transform_) transform_ = rt;
    if (dynamic_cast<CanvasGroup*>(raw) || dynamic_cast<RectMask*>(raw)) mayHaveGroupOrMask_ = true;
    // Stored before any hook runs, so Awake can already find the component with GetComponent. raw
    // stays valid when the vector grows, because only the owning pointers move.
    components_.push_back(std::move(c));
    scene_->OnComponentAdded(raw);
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have changed these flags, so they are read after it. If it called
        // SetEnabled(false) and then SetEnabled(true), OnEnable has already run and enabledCalled_
        // stops a second call.
        if (raw->enabled_ && !raw->destroyed_ && !raw->enabledCalled_) {
            raw->SetEnabledCalled(true);
            raw->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active) {
    if (active_ == active || destroyed_) return;
    // Taken before active_ changes. Under an inactive parent it is false both before and after, so
    // no hook runs.
    bool was = activeInHierarchy();
    active_ = active;
    PropagateActive(was);
}

// Runs Awake/OnEnable/OnDisable on the subtree whose effective activity changed.
void GameObject::PropagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    // Components may add children or deactivate things from their hooks; walk copies.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
        // A hook earlier in this loop may have destroyed a later component; its memory lasts until
        // the end of the frame, so the copied pointer can still be read.
        if (c->destroyed_) continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enabledCalled_) {
                c->SetEnabledCalled(true);
                c->OnEnable();
            }
        } else {
            // This applies to disabled components too. Timers are not touched by deactivation.
            scene_->StopSequences(c);  // deactivation stops an object's sequences
            if (c->enabledCalled_) {
                c->SetEnabledCalled(false);
                c->OnDisable();
            }
        }
    }
    std::vector<GameObject*> kids = childList_;
    // A child that is switched off itself was inactive before and stays so, hence it is skipped.
    // For the others the parent's old state was also their own, so wasActive can be passed on as
    // it is.
    for (GameObject* child : kids)
        if (child->active_ && !child->destroyed_) child->PropagateActive(wasActive);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world matrix and the activity both depend on the old parent, so they are read before the
    // links change.
    Affine2D world = transform_->WorldMatrix();
    bool was = activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->childList_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        scene_->OnRootChanged(this, false);
    }
    parent_ = parent;
    if (parent_)
        parent_->childList_.push_back(this);
    else
        scene_->OnRootChanged(this, true);
    if (keepWorld) {
        // The new local matrix L must give the same world matrix: parentWorld * L = world.
        RectTransform* pt = transform_->parentTransform();
        // If the parent's matrix cannot be inverted, Inverse gives all zeros: sx is then 0,
        // rotation and scale keep their values and the local position becomes (0, 0).
        Affine2D local = pt ? pt->WorldMatrix().Inverse() * world : world;
        // (a, b) is the image of the x axis: its length is the x scale and its angle the rotation.
        // The determinant divided by sx gives the y scale with its sign, so a mirrored object
        // comes out flipped in y. For a=0, b=2, c=-3, d=0 this yields 90 degrees and a scale of
        // (2, 3). Shear cannot be kept.
        float sx = std::hypot(local.a, local.b);
        if (sx > 1e-9f) {
            transform_->localRotation = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979f;
            transform_->localScale = {sx, local.Determinant() / sx};
        }
        transform_->SetLocalPosition({local.tx, local.ty});
    }
    // Moving between an active and an inactive parent counts as an activity change; the hooks run
    // once the new place is set.
    PropagateActive(was);
    // A child of an object that is going away goes with it.
    if (parent_ && parent_->destroyed_) MarkDestroyed();
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->childList_ : scene_->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->childList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The object is already out of the list, so the size is a valid last position: among 4
    // siblings an index of 9 becomes 3. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->childList_.size()));
}
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    // Each round matches one name among the direct children, the first live one winning. "A/B"
    // looks for "A", then for "B" inside it; an empty path returns this object.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : cur->childList_)
            if (!child->destroyed_ && child->name_ == part) {
                next = child;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

void GameObject::MarkDestroyed() {
    if (destroyed_) return;
    bool was = activeInHierarchy();
    if (was) {
        // Deactivate first so OnDisable runs before OnDestroy, as on unload.
        active_ = false;
        PropagateActive(true);
        // was being true means active_ was true, so this restores it; destroyed_ keeps the object
        // inactive from here on.
        active_ = true;
    }
    destroyed_ = true;
    // Children are reported to the scene before their parent.
    for (GameObject* child : childList_) child->MarkDestroyed();
    scene_->OnObjectDestroyed(this);
}

void GameObject::Destroy(GameObject* obj) {
    if (obj && !obj->destroyed_) obj->MarkDestroyed();
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    if (component == component->owner_->transform_) return;  // the transform goes with its object
    if (component->enabledCalled_) {
        component->SetEnabledCalled(false);
        component->OnDisable();
    }
    component->destroyed_ = true;
    component->scene().CancelTimers(component);
    component->scene().StopSequences(component);
    // A component whose object was never active had no Awake, so it gets no OnDestroy either.
    if (component->awoken_) component->OnDestroy();
    component->scene().OnComponentDestroyed(component);
}

}  // namespace brenvik
