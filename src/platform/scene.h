#pragma once
// A scene owns its objects, its single-instance registry, the timers and step sequences of
// its components, and runs one frame of behaviour at a time. Loading a scene replaces the
// previous one (see Engine). Scene::Current() is the scene whose frame is running or that was
// made most recently; single-instance accessors and Time read it.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/clock.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class Scene {
public:
    // The scene becomes current. Without a clock it uses one of its own.
    explicit Scene(std::string name = "", Clock* clock = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();
    static void SetCurrent(Scene* scene);

    const std::string& name() const { return name_; }
    Clock& clock() { return *clock_; }

    // The reference canvas roots are laid out in (canvas units, y up).
    Vector2 canvasSize() const { return canvasSize_; }
    void SetCanvasSize(Vector2 size) { canvasSize_ = size; }

    // A new active object with a RectTransform, under parent (a root when nullptr).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // First root-down match of a name path; the first segment names a root object.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots_)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : roots_)
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    size_t objectCount() const { return objects_.size(); }

    // Single-instance registry (see SingletonComponent).
    Component* RegisteredInstance(std::type_index type) const;
    void RegisterInstance(std::type_index type, Component* c) { instances_[type] = c; }
    void UnregisterInstance(std::type_index type) { instances_.erase(type); }

    // One frame of behaviour at the clock's current time: Start for new components, Update,
    // due timers, step sequences, LateUpdate, then objects destroyed during the frame are freed.
    void Update();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // Destroys every object now (hooks run), as when the scene is unloaded.
    void Clear();

    // Raised as an object is destroyed (before it is freed at the end of the frame), so that
    // holders of raw pointers across frames (the event system) can let go of it.
    Event<GameObject*> onObjectDestroyed;

    // Used by Component. A component that is being destroyed gets no new timers or sequences.
    TaskId AddTimer(Component* owner, std::function<void()> fn, double delay, double period);
    void CancelTimer(TaskId id);
    void CancelTimers(const Component* owner);
    bool HasTimers(const Component* owner) const;
    TaskId AddSequence(Component* owner, Sequence seq);
    void StopSequence(TaskId id);
    void StopSequences(const Component* owner);
    size_t runningSequences() const;
    size_t pendingTimers() const;

    // When the scene next needs a frame, for a loop that sleeps while nothing happens:
    // everyFrame while a sequence waits for the next frame or a condition, or something asked
    // for the next frame during this one (RequestFrame); otherwise the clock time of the
    // earliest due timer or timed wait (infinity when none).
    struct Wake {
        bool everyFrame = false;
        double at = 0;
    };
    Wake NextWake() const;
    // Asks for another frame after this one: animations that move by frame time call it from
    // Update while they run. Cleared at the start of every Update.
    void RequestFrame() { frameRequested_ = true; }

    // Used by GameObject.
    void OnComponentAdded(Component* c);
    void OnRootChanged(GameObject* obj, bool isRoot);
    void OnObjectDestroyed(GameObject* obj);
    void OnComponentDestroyed(Component* c) { destroyedComponents_.push_back(c); }
    // Used by Component: c is (or is no longer) enabled on an object active in the hierarchy.
    void SetLive(Component* c, bool live);
    // Components that get per-frame calls (enabled, on active objects).
    size_t liveComponentCount() const { return live_.size(); }

private:
    struct Timer {
        TaskId id;
        Component* owner;
        double due;
        double period;  // 0: once
        std::function<void()> fn;
    };
    struct Running {
        TaskId id;
        Component* owner;
        Sequence seq;
    };
    std::vector<Component*> live_;        // enabled on active objects, in creation order
    std::vector<Component*> frameLive_;   // the frame's copy of live_
    unsigned long long nextSerial_ = 1;
    void RunTimers();
    void RunSequences();
    void FlushDestroyed();
    void FreeDestroyedComponents();

    std::string name_;
    std::unique_ptr<Clock> ownClock_;
    Clock* clock_;
    Vector2 canvasSize_{1080, 1920};
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;  // removed from live objects
    std::map<std::type_index, Component*> instances_;
    std::vector<Timer> timers_;
    std::vector<std::unique_ptr<Running>> sequences_;
    TaskId nextTask_ = 1;
    bool clearing_ = false;
    bool frameRequested_ = false;
};

}  // namespace brenvik
