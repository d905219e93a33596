#include "playfield/object_pool.h"

#include <algorithm>

#include "platform/scene.h"

namespace brenvik {

ObjectPool::ObjectPool(Prefab objectPrefab, int initialSize, GameObject& parent)
    : objectPrefab_(std::move(objectPrefab)), parent_(&parent) {
    for (int i = 0; i < initialSize; ++i) MakeCopy().SetActive(false);
}

GameObject& ObjectPool::CreatePoolContainer(GameObject& containerParent,
                                            std::string poolContainerName) {
    return containerParent.scene().CreateObject(std::move(poolContainerName), &containerParent);
}

GameObject& ObjectPool::MakeCopy() {
    GameObject& copy = objectPrefab_(*parent_);
    if (copy.parent() != parent_) copy.SetParent(parent_, false);
    instantiatedObjects_.push_back(copy.handle());
    return copy;
}

void ObjectPool::DropDestroyed() {
    std::erase_if(instantiatedObjects_, [](const ObjectHandle& h) {
        GameObject* o = h.get();
        return !o || o->destroyed();
    });
}

std::vector<GameObject*> ObjectPool::instantiatedObjects() const {
    std::vector<GameObject*> out;
    for (const ObjectHandle& h : instantiatedObjects_)
        if (GameObject* o = h.get(); o && !o->destroyed()) out.push_back(o);
    return out;
}

GameObject& ObjectPool::GetObject() {
    DropDestroyed();
    for (GameObject* obj : instantiatedObjects()) {
        if (!obj->activeSelf()) {
            obj->SetActive(true);
            return *obj;
        }
    }
    return MakeCopy();  // a new copy is made active
}

GameObject& ObjectPool::GetObject(GameObject& parent) {
    DropDestroyed();
    GameObject* found = nullptr;
    for (GameObject* obj : instantiatedObjects())
        if (!obj->activeSelf()) {
            found = obj;
            break;
        }
    if (!found) found = &MakeCopy();
    // Move first, then activate, so the copy wakes once, in its new place.
    found->SetParent(&parent, false);
    found->SetActive(true);
    return *found;
}

void ObjectPool::ReturnObjectToPool(GameObject& obj) {
    if (obj.destroyed()) return;
    obj.SetActive(false);
    obj.SetParent(parent_, false);
}

void ObjectPool::ReturnAllObjectsToPool() {
    DropDestroyed();
    for (GameObject* obj : instantiatedObjects()) ReturnObjectToPool(*obj);
}

void ObjectPool::DestroyAllObjects() {
    for (GameObject* obj : instantiatedObjects()) GameObject::Destroy(obj);
    instantiatedObjects_.clear();
}

int ObjectPool::ActiveCount() const {
    auto live = instantiatedObjects();
    return static_cast<int>(std::count_if(live.begin(), live.end(), [](GameObject* o) { return o->activeSelf(); }));
}

}  // namespace brenvik
