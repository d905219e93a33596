#pragma once
// The scene graph: GameObjects hold ordered children and components; every object has a
// RectTransform. Objects belong to one Scene. Destroy is deferred to the end of the frame, so
// handlers may destroy the object that is calling them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/sequence.h"

namespace brenvik {

class GameObject;
class Graphic;
class RectTransform;
class Scene;

// Identifies a timer or a step sequence so that it can be cancelled; 0 is "none".
using TaskId = unsigned long long;

// Base of every behaviour. Hooks follow the usual component life cycle: Awake once when the
// object is first active, OnEnable/OnDisable on activity changes, Start before the first
// Update, Update once per frame while active and enabled, OnDestroy when destroyed.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    RectTransform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    bool destroyed() const { return destroyed_; }
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs fn after delay seconds of game time (from the scene's clock). Cancelled when this
    // component is destroyed.
    TaskId Invoke(std::function<void()> fn, double delay);
    // Runs fn after delay seconds, then every period seconds, until cancelled.
    TaskId InvokeRepeating(std::function<void()> fn, double delay, double period);
    void CancelInvoke(TaskId id);
    void CancelInvoke();  // all of this component's timers
    bool IsInvoking() const;

    // Runs the sequence now up to its first wait, then resumes it once per frame. It stops when
    // it finishes, when stopped, when this component is destroyed or its object deactivated.
    TaskId StartCoroutine(Sequence sequence);
    void StopCoroutine(TaskId id);
    void StopAllCoroutines();

    // This component as a Graphic, or nullptr: the UI walks ask it of every component on every
    // frame, where a dynamic_cast would cost more than the rest of the walk.
    virtual Graphic* AsGraphic() { return nullptr; }
    // Which layout interfaces this component implements, worked out once by the layout pass
    // (which would otherwise try three casts per component, four times a frame).
    std::uint8_t layoutRoles = kLayoutRolesUnknown;
    static constexpr std::uint8_t kLayoutRolesUnknown = 0xff;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    unsigned long long serial_ = 0;  // creation order, the order of per-frame calls
    // Sets enabledCalled_; the scene runs per-frame calls only for components where it holds,
    // so inactive objects (idle pooled copies) cost nothing per frame.
    void SetEnabledCalled(bool value);
};

// A reference to an object that knows when the object has been freed: get() then returns
// nullptr. For holding objects across frames (destroyed objects are freed at the end of one).
class ObjectHandle {
public:
    ObjectHandle() = default;
    GameObject* get() const {
        auto p = token_.lock();
        return p ? *p : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class GameObject;
    explicit ObjectHandle(std::weak_ptr<GameObject*> token) : token_(std::move(token)) {}
    std::weak_ptr<GameObject*> token_;
};

class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    RectTransform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    ObjectHandle handle() const { return ObjectHandle(self_); }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return childList_; }
    // Moves this object under parent (nullptr: a root of the scene), as its last child. With
    // keepWorld the object keeps its place on screen; otherwise its local values stay.
    void SetParent(GameObject* parent, bool keepWorld = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // A child by name path ("UIContainer/Texts/MessageText"); nullptr when absent.
    GameObject* Find(std::string_view path) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first. Inactive ones only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : childList_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether a CanvasGroup or a RectMask was ever added (the UI walks skip looking otherwise).
    bool mayHaveGroupOrMask() const { return mayHaveGroupOrMask_; }

    // Marks obj and its subtree destroyed now: it leaves look-ups, OnDisable runs, its timers
    // and sequences stop. OnDestroy runs and memory is freed at the end of the frame. Safe to
    // call from the object's own handlers; calling twice does nothing.
    static void Destroy(GameObject* obj);
    // Removes one component: OnDisable and OnDestroy run now, memory is freed at the end of
    // the frame. The RectTransform cannot be removed.
    static void Destroy(Component* component);

private:
    friend class Scene;
    friend class Component;
    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool wasActive);
    void MarkDestroyed();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* child : childList_) child->CollectInChildren<T>(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyed_ = false;
    bool mayHaveGroupOrMask_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> childList_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* transform_ = nullptr;
    std::shared_ptr<GameObject*> self_ = std::make_shared<GameObject*>(this);  // for ObjectHandle
};

}  // namespace brenvik
