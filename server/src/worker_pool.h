#pragma once
// The request threads behind the HTTP front, made before the server says it listens. The
// library's own pool makes its threads in its constructor while the server starts serving:
// when the system refuses a thread part-way (EAGAIN under a process or memory limit), the
// constructor throws with its workers asleep on its condition variable, whose destruction
// then waits for them forever, and the server hangs at start. Here a refused thread stops
// the ones already made and throws an error naming the count.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brenvik::server {

class WorkerPool {
public:
    // Makes one thread running the given loop (std::thread by default; tests refuse some).
    using Spawn = std::function<std::thread(std::function<void()>)>;
    // Throws std::runtime_error when the threads cannot all be made (none is left running).
    explicit WorkerPool(size_t threads, const Spawn& spawn = nullptr);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Enqueue(std::function<void()> job);
    // Runs what was queued, then stops and joins every thread. Safe to call twice.
    void Shutdown();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace brenvik::server
