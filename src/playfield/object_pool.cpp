#include "playfield/object_pool.h"

#include <algorithm>

#include "platform/scene.h"

namespace brenvik {

ObjectPool::ObjectPool(Prefab objectPrefab, int initialSize, GameObject& parent)
    : objectPrefab_(std::move(objectPrefab)),
      parent_(&parent),
      initialSize_(static_cast<size_t>(std::max(initialSize, 0))) {
    for (int i = 0; i < initialSize; ++i) MakeCopy().SetActive(false);
    // Handed out in the order they were made.
    for (auto it = instantiatedObjects_.rbegin(); it != instantiatedObjects_.rend(); ++it)
        if (GameObject* o = it->get()) PushIdle(*o);
}

GameObject& ObjectPool::CreatePoolContainer(GameObject& containerParent,
                                            std::string poolContainerName) {
    return containerParent.scene().CreateObject(std::move(poolContainerName), &containerParent);
}

double ObjectPool::Now() const { return parent_ ? parent_->scene().clock().time() : 0.0; }

GameObject& ObjectPool::MakeCopy() {
    GameObject& copy = objectPrefab_(*parent_);
    if (copy.parent() != parent_) copy.SetParent(parent_, false);
    instantiatedObjects_.push_back(copy.handle());
    // Dead handles are dropped whenever the list has doubled: amortised constant time.
    if (instantiatedObjects_.size() >= compactAt_) {
        DropDestroyed();
        compactAt_ = std::max<size_t>(16, instantiatedObjects_.size() * 2);
    }
    return copy;
}

void ObjectPool::DropDestroyed() {
    givenBack_ = 0;
    std::erase_if(instantiatedObjects_, [](const ObjectHandle& h) {
        GameObject* o = h.get();
        return !o || o->destroyed();
    });
}

void ObjectPool::PushIdle(GameObject& obj) { idle_.push_back({obj.handle(), Now()}); }

GameObject* ObjectPool::TakeIdle() {
    while (!idle_.empty()) {
        GameObject* obj = idle_.back().copy.get();
        idle_.pop_back();
        // Skips copies destroyed or taken into use by someone else meanwhile.
        if (obj && !obj->destroyed() && !obj->activeSelf()) return obj;
    }
    return nullptr;
}

void ObjectPool::GiveBack() {
    // Each copy is given back at most once, so this is constant time per copy ever made.
    const double now = Now();
    while (!idle_.empty() && now - idle_.front().since > kIdleSeconds &&
           instantiatedObjects_.size() - givenBack_ > initialSize_) {
        GameObject* obj = idle_.front().copy.get();
        idle_.pop_front();
        if (!obj || obj->destroyed() || obj->activeSelf()) continue;
        GameObject::Destroy(obj);
        ++givenBack_;  // its handle goes at the next compaction
    }
}

void ObjectPool::GiveBackUnused() { GiveBack(); }

std::vector<GameObject*> ObjectPool::instantiatedObjects() const {
    std::vector<GameObject*> out;
    for (const ObjectHandle& h : instantiatedObjects_)
        if (GameObject* o = h.get(); o && !o->destroyed()) out.push_back(o);
    return out;
}

GameObject& ObjectPool::GetObject() {
    GiveBack();
    GameObject* obj = TakeIdle();
    if (!obj) return MakeCopy();  // a new copy is made active
    obj->SetActive(true);
    return *obj;
}

GameObject& ObjectPool::GetObject(GameObject& parent) {
    GiveBack();
    GameObject* found = TakeIdle();
    if (!found) found = &MakeCopy();
    // Move first, then activate, so the copy wakes once, in its new place.
    found->SetParent(&parent, false);
    found->SetActive(true);
    return *found;
}

void ObjectPool::ReturnObjectToPool(GameObject& obj) {
    if (obj.destroyed()) return;
    // Returning an idle copy again must not list it twice.
    if (!obj.activeSelf() && obj.parent() == parent_) return;
    obj.SetActive(false);
    obj.SetParent(parent_, false);
    PushIdle(obj);
}

void ObjectPool::ReturnAllObjectsToPool() {
    DropDestroyed();
    // In reverse, so that the next takes come out in the order the copies were made.
    std::vector<GameObject*> live = instantiatedObjects();
    for (auto it = live.rbegin(); it != live.rend(); ++it) ReturnObjectToPool(**it);
    GiveBack();
}

void ObjectPool::DestroyAllObjects() {
    for (GameObject* obj : instantiatedObjects()) GameObject::Destroy(obj);
    instantiatedObjects_.clear();
    idle_.clear();
}

int ObjectPool::ActiveCount() const {
    auto live = instantiatedObjects();
    return static_cast<int>(std::count_if(live.begin(), live.end(), [](GameObject* o) { return o->activeSelf(); }));
}

}  // namespace brenvik
