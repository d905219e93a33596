#pragma once
// A pool of UI objects made from one template, so that boards, lists and the wheel switch
// levels without creating objects once the pool has grown.
//
// The engine has no object cloning, so the template is a builder: a function that makes one
// fresh copy under the parent it is given. The pool does not own its copies (the scene does);
// it only activates, moves and deactivates them. Copies destroyed by someone else (with a
// parent, say) are dropped from the pool the next time it looks at them, in any later frame.
//
// Taking and returning a copy cost the same however many copies the pool holds: idle copies
// wait in a list of their own. Copies that have waited longer than kIdleSeconds of game time
// are given back (destroyed) as the pool is next used, down to its initial size, so one huge
// level does not keep its objects for the rest of the run.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/game_object.h"

namespace brenvik {

class ObjectPool {
  public:
    // Makes one copy of the template under `parent` and returns it.
    using Prefab = std::function<GameObject&(GameObject& parent)>;

    ObjectPool() = default;
    // Makes initialSize copies at once, each a deactivated child of parent.
    ObjectPool(Prefab objectPrefab, int initialSize, GameObject& parent);

    // A new empty object named poolContainerName under containerParent.
    static GameObject& CreatePoolContainer(GameObject& containerParent,
                                           std::string poolContainerName);

    // The first idle copy, or a new one under the pool's parent; activated.
    GameObject& GetObject();
    // The same, moved under `parent` keeping its local placement.
    GameObject& GetObject(GameObject& parent);
    // The copy's component of type T (nullptr when the template has none).
    template <class T>
    T* GetObject(GameObject& parent) {
        return GetObject(parent).GetComponent<T>();
    }

    // Deactivates obj and moves it back under the pool's parent, keeping local placement.
    void ReturnObjectToPool(GameObject& obj);
    void ReturnAllObjectsToPool();
    // Destroys every copy and empties the pool.
    void DestroyAllObjects();

    // Destroys every copy idle for longer than kIdleSeconds, down to the initial size.
    void GiveBackUnused();
    static constexpr double kIdleSeconds = 30.0;

    // The live copies, idle or not.
    std::vector<GameObject*> instantiatedObjects() const;
    // Copies that are not idle in the pool.
    int ActiveCount() const;
    GameObject* parent() const { return parent_; }

  private:
    struct Idle {
        ObjectHandle copy;
        double since;  // game time it was returned
    };
    GameObject& MakeCopy();
    // The most recently returned idle copy that is still usable, or nullptr.
    GameObject* TakeIdle();
    void PushIdle(GameObject& obj);
    // Gives back the copies idle for too long.
    void GiveBack();
    void DropDestroyed();
    double Now() const;

    Prefab objectPrefab_;
    std::vector<ObjectHandle> instantiatedObjects_;  // handles: copies may be freed by others
    std::deque<Idle> idle_;                          // oldest first
    GameObject* parent_ = nullptr;
    size_t initialSize_ = 0;
    size_t compactAt_ = 16;
    size_t givenBack_ = 0;   // copies destroyed since instantiatedObjects_ was last compacted  // instantiatedObjects_ size that triggers dropping dead handles
};

}  // namespace brenvik
