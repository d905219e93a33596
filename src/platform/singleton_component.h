#pragma once
// A component class with one instance per scene, reached through T::Instance().
//
// At Awake the component registers itself unless another instance is already registered (that
// one stays). While none is registered, Instance() looks for one among the current scene's
// objects and registers what it finds; with none at all it returns nullptr. The registry
// belongs to the scene, so a fresh scene starts with no instances.
#include <typeindex>

#include "platform/scene.h"

namespace brenvik {

template <class T>
class SingletonComponent : public Component {
public:
    static T* Instance() {
        Scene* scene = Scene::Current();
        if (!scene) return nullptr;
        if (Component* c = scene->RegisteredInstance(typeid(T))) return static_cast<T*>(c);
        T* found = scene->template FindObjectOfType<T>(true);
        if (found) scene->RegisterInstance(typeid(T), found);
        return found;
    }
    static bool Exists() { return Instance() != nullptr; }
    // The instance, or with none a new one on an object of its own named objectName, in the
    // current scene (nullptr without a scene).
    static T* InstanceOrCreate(const char* objectName) {
        if (T* found = Instance()) return found;
        Scene* scene = Scene::Current();
        if (!scene) return nullptr;
        return &scene->CreateObject(objectName).template AddComponent<T>();
    }

    void Awake() override {
        Scene& s = scene();
        if (!s.RegisteredInstance(typeid(T))) s.RegisterInstance(typeid(T), this);
        OnAwake();
    }
    void OnDestroy() override {
        Scene& s = scene();
        if (s.RegisteredInstance(typeid(T)) == this) s.UnregisterInstance(typeid(T));
        OnDestroyed();
    }

protected:
    // Hooks for subclasses, so they need not remember to call the base Awake/OnDestroy.
    virtual void OnAwake() {}
    virtual void OnDestroyed() {}
};

}  // namespace brenvik
