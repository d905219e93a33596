#include "platform/back_key_stack.h"

#include <algorithm>

namespace brenvik {

BackKeyStack* BackKeyStack::Get() { return InstanceOrCreate("BackKeyStack"); }

BackKeyStack::Id BackKeyStack::Push(Handler handler) {
    handlers_.push_back({++next_, std::move(handler)});
    return next_;
}

void BackKeyStack::Remove(Id id) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
    if (it != handlers_.end()) handlers_.erase(it);
    // A card waiting for this one to close may open now (ModalQueue looks each frame).
    scene().RequestFrame();
}

bool BackKeyStack::HandleBackKey() {
    if (handlers_.empty()) return false;
    Handler top = handlers_.back().handler;  // a copy: the handler may remove itself
    if (top) top();
    return true;
}

void BackKeyHold::Push(BackKeyStack::Handler handler) {
    Remove();
    if (BackKeyStack* stack = BackKeyStack::Get()) id_ = stack->Push(std::move(handler));
}

void BackKeyHold::Remove() {
    if (id_ == 0) return;
    // Only a stack still registered: while a scene is torn down it may already be gone.
    if (Scene* scene = Scene::Current())
        if (Component* c = scene->RegisteredInstance(typeid(BackKeyStack)))
            static_cast<BackKeyStack*>(c)->Remove(id_);
    id_ = 0;
}

}  // namespace brenvik
