#pragma once
// Counts what one key (a player, an address) did in the current window and refuses what goes
// past the limit. Per process: with several nodes each counts its own share, which bounds a
// flood just as well. Memory stays bounded whatever keys arrive: past maxKeys, windows that
// have ended are dropped, and if every key is still live the table starts over.
#include <mutex>
#include <string>
#include <unordered_map>

namespace brenvik::server {

class RateLimiter {
public:
    // At most `limit` per key in each `windowSeconds`; a limit of 0 or less lets all through.
    RateLimiter(long long limit, long long windowSeconds, size_t maxKeys = 100000)
        : limit_(limit), window_(windowSeconds < 1 ? 1 : windowSeconds), maxKeys_(maxKeys) {}

    // Counts one for key at time now (seconds); false when that goes past the limit.
    bool Allow(const std::string& key, long long now) {
        if (limit_ <= 0) return true;
        std::lock_guard lock(mutex_);
        if (counts_.size() >= maxKeys_ && !counts_.count(key)) {
            std::erase_if(counts_, [&](const auto& e) { return now - e.second.start >= window_; });
            if (counts_.size() >= maxKeys_) counts_.clear();
        }
        Window& w = counts_[key];
        if (now - w.start >= window_) w = {now, 0};
        return ++w.count <= limit_;
    }

private:
    struct Window {
        long long start = 0, count = 0;
    };
    long long limit_, window_;
    size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> counts_;
};

}  // namespace brenvik::server
