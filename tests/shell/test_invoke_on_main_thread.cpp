// The main-thread queue: callbacks run in order on the draining thread, a callback may queue
// another (it runs at the next drain, and nothing deadlocks), and other threads may queue
// while the main thread drains.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/scene.h"
#include "shell/invoke_on_main_thread.h"

namespace brenvik {
namespace {

TEST(InvokeOnMainThread, ACallbackThatQueuesAnotherRunsItAtTheNextDrain) {
    // The queue is static and shared by the whole process, so anything an earlier test left is run
    // off before counting.
    InvokeOnMainThread::Drain();
    std::vector<std::string> ran;
    InvokeOnMainThread::Action(
        [&](const std::any& arg) {
            // any_cast needs the exact stored type. That is why the arguments are wrapped in
            // std::string: a bare literal would be stored as const char* and the cast would throw.
            ran.push_back(std::any_cast<std::string>(arg));
            InvokeOnMainThread::Action([&](const std::any& a) { ran.push_back(std::any_cast<std::string>(a)); },
                                       std::string("queued by first"));
        },
        std::string("first"));
    InvokeOnMainThread::Action([&](const std::any& arg) { ran.push_back(std::any_cast<std::string>(arg)); },
                               std::string("second"));
    InvokeOnMainThread::Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    // A drain runs only what was queued before it began, so the nested callback is still waiting.
    EXPECT_EQ(InvokeOnMainThread::Pending(), 1u);
    InvokeOnMainThread::Drain();
    EXPECT_EQ(ran.back(), "queued by first");
    EXPECT_EQ(InvokeOnMainThread::Pending(), 0u);
}

TEST(InvokeOnMainThread, OtherThreadsQueueWhileTheSceneDrains) {
    Scene scene("queue");
    InvokeOnMainThread::CreateInstance(scene);
    InvokeOnMainThread::CreateInstance(scene);  // one instance only
    int instances = 0;
    for (GameObject* o : scene.roots()) instances += o->GetComponent<InvokeOnMainThread>() != nullptr;
    EXPECT_EQ(instances, 1);

    constexpr int kThreads = 4, kEach = 500;
    std::atomic<int> ran{0};
    std::atomic<bool> wrongThread{false};
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread> threads;
    // Four threads queue 500 callbacks each, 2000 in all. The callbacks capture locals by
    // reference, which holds because the loop below runs every one of them before the test
    // returns.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                InvokeOnMainThread::Action(
                    [&](const std::any&) {
                        if (std::this_thread::get_id() != main) wrongThread = true;
                        ++ran;
                    },
                    i);
        });
    // Each scene update drains the queue. Joining only afterwards lets queueing and draining
    // overlap, which is the case under test.
    while (ran < kThreads * kEach) {
        scene.clock().AdvanceFixed();
        scene.Update();
        if (ran < kThreads * kEach) std::this_thread::yield();
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, kThreads * kEach);
    EXPECT_FALSE(wrongThread);
}

}  // namespace
}  // namespace brenvik
