#include "platform/modal_queue.h"

#include "platform/back_key_stack.h"

namespace brenvik {

ModalQueue* ModalQueue::Get() { return InstanceOrCreate("ModalQueue"); }

void ModalQueue::Enqueue(std::string name, std::function<void()> open, bool first) {
    Entry entry{std::move(name), std::move(open)};
    if (first)
        waiting_.insert(waiting_.begin(), std::move(entry));
    else
        waiting_.push_back(std::move(entry));
    OpenNextIfFree();
}

void ModalQueue::AddBusyCheck(std::function<bool()> busy) { busyChecks_.push_back(std::move(busy)); }

std::vector<std::string> ModalQueue::Waiting() const {
    std::vector<std::string> names;
    for (const Entry& e : waiting_) names.push_back(e.name);
    return names;
}

bool ModalQueue::Busy() const {
    for (const auto& busy : busyChecks_)
        if (busy && busy()) return true;
    if (Scene* scene = Scene::Current())
        if (Component* c = scene->RegisteredInstance(typeid(BackKeyStack)))
            if (!static_cast<BackKeyStack*>(c)->empty()) return true;
    return false;
}

void ModalQueue::Update() { OpenNextIfFree(); }

void ModalQueue::OpenNextIfFree() {
    if (waiting_.empty() || Busy()) return;
    Entry next = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    if (next.open) next.open();
    // The one after it is looked at next frame at the earliest.
    if (!waiting_.empty()) scene().RequestFrame();
}

}  // namespace brenvik
