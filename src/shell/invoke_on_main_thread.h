#pragma once
// Hands work from other threads (ad network reports) to the main thread: Action() queues a
// callback and its argument from any thread; every frame the one instance runs what was queued,
// in order. The queue is swapped out under the lock and run outside it, so a callback may
// queue another (it runs next frame) without deadlocking.
#include <any>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/game_object.h"

namespace brenvik {

class InvokeOnMainThread : public Component {
public:
    using Callback = std::function<void(const std::any&)>;

    // Adds an "InvokeOnMainThread" object with the component to the scene unless one exists.
    static void CreateInstance(Scene& scene);

    // Any thread.
    static void Action(Callback callback, std::any arg);
    // Runs the queued callbacks (the instance's Update does this each frame). Main thread.
    static void Drain();
    static size_t Pending();

    void Update() override { Drain(); }

private:
    static std::mutex lock_;
    static std::vector<Callback> actions_;
    static std::vector<std::any> args_;
};

}  // namespace brenvik
