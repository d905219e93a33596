/*
 * Callbacks and arguments sit in two parallel lists, where the same index belongs together. One
 * lock covers both, so a push or a swap cannot leave them out of step.
 */
#include "shell/invoke_on_main_thread.h"

#include "platform/scene.h"

namespace brenvik {

std::mutex InvokeOnMainThread::lock_;
std::vector<InvokeOnMainThread::Callback> InvokeOnMainThread::actions_;
std::vector<std::any> InvokeOnMainThread::args_;

void InvokeOnMainThread::CreateInstance(Scene& scene) {
    if (scene.FindObjectOfType<InvokeOnMainThread>(true)) return;
    scene.CreateObject("InvokeOnMainThread").AddComponent<InvokeOnMainThread>();
}

void InvokeOnMainThread::Action(Callback callback, std::any arg) {
    std::lock_guard<std::mutex> guard(lock_);
    actions_.push_back(std::move(callback));
    args_.push_back(std::move(arg));
}

void InvokeOnMainThread::Drain() {
    std::vector<Callback> actions;
    std::vector<std::any> args;
    {
        std::lock_guard<std::mutex> guard(lock_);
        actions.swap(actions_);
        args.swap(args_);
    }
    // Calling an empty std::function would throw, so such an entry is skipped along with its
    // argument.
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i]) actions[i](args[i]);
}

size_t InvokeOnMainThread::Pending() {
    std::lock_guard<std::mutex> guard(lock_);
    // Callbacks that Drain has already taken out are not counted.
    return actions_.size();
}

}  // namespace brenvik
