#pragma once
// One thread sleeps until another tells it to go on; each signal is used once. A mutex and a
// condition variable rather than std::binary_semaphore, whose wait spins on sched_yield before
// it sleeps: with hundreds of request threads waiting, that spinning took a fifth of the
// server's time.
#include <condition_variable>
#include <mutex>

namespace brenvik::server {

class WakeSignal {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        woken_.wait(lock, [&] { return set_; });
    }
    // The waiter may return, and destroy the signal, as soon as the lock is let go: notify
    // while holding it.
    void Notify() {
        std::lock_guard lock(mutex_);
        set_ = true;
        woken_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool set_ = false;
};

}  // namespace brenvik::server
