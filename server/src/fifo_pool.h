#pragma once
// A pool of up to `limit` connections handed out first come, first served. A connection given
// back while somebody waits goes straight to the one who has waited longest: with a plain
// condition variable a thread that has just given one back and comes for the next request
// takes it again before the woken waiter runs, and under load a few requests wait for tens of
// milliseconds while the rest go through.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "wake_signal.h"

namespace brenvik::server {

template <typename Connection>
class FifoPool {
public:
    using Ptr = std::unique_ptr<Connection>;

    // open makes a new connection (and may throw); it runs outside the pool's lock.
    FifoPool(int limit, std::function<Ptr()> open) : limit_(limit < 1 ? 1 : limit), open_(std::move(open)) {}

    Ptr Take() {
        std::unique_lock lock(mutex_);
        if (!idle_.empty()) {
            Ptr c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
        if (opened_ < limit_) {
            ++opened_;
            lock.unlock();
            return OpenCounted();
        }
        Waiter w;
        waiters_.push_back(&w);
        lock.unlock();
        w.ready.Wait();
        if (w.connection) return std::move(w.connection);
        return OpenCounted();  // a broken connection was dropped: its place passed to us
    }

    // Gives a connection back; nullptr drops one that broke, freeing its place.
    void Give(Ptr c) {
        std::unique_lock lock(mutex_);
        if (waiters_.empty()) {
            if (c) idle_.push_back(std::move(c));
            else --opened_;
            return;
        }
        Waiter* w = waiters_.front();
        waiters_.pop_front();
        w->connection = std::move(c);  // null: the waiter opens a new one in the dropped one's place
        lock.unlock();
        w->ready.Notify();
    }

    size_t waiting() {
        std::lock_guard lock(mutex_);
        return waiters_.size();
    }

private:
    struct Waiter {
        Ptr connection;
        WakeSignal ready;
    };

    Ptr OpenCounted() {
        try {
            return open_();
        } catch (...) {
            Give(nullptr);
            throw;
        }
    }

    std::mutex mutex_;
    std::deque<Waiter*> waiters_;
    std::deque<Ptr> idle_;  // used last in, first out: the warmest connection first
    int opened_ = 0;
    int limit_;
    std::function<Ptr()> open_;
};

}  // namespace brenvik::server
