#include "worker_pool.h"

#include <stdexcept>
#include <string>
#include <system_error>

namespace brenvik::server {

WorkerPool::WorkerPool(size_t threads, const Spawn& spawn) {
    threads_.reserve(threads);
    try {
        for (size_t i = 0; i < threads; ++i) {
            if (spawn) threads_.push_back(spawn([this] { Work(); }));
            else threads_.emplace_back([this] { Work(); });
        }
    } catch (const std::system_error& e) {
        const size_t made = threads_.size();
        Shutdown();
        throw std::runtime_error("cannot start " + std::to_string(threads) + " request threads (the system refused one after " +
                                 std::to_string(made) + ": " + e.what() + "); lower \"threads\" in server.json");
    }
}

WorkerPool::~WorkerPool() { Shutdown(); }

void WorkerPool::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace brenvik::server
