#pragma once
// Whole answers kept for a short while, keyed by what they depend on (the game-parameters
// answer by country and high-water mark: most clients ask the same question).
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace brenvik::server {

class AnswerCache {
public:
    explicit AnswerCache(int milliseconds, size_t maxEntries = 4096)
        : ttl_(milliseconds), max_(maxEntries) {}

    std::optional<std::string> Find(const std::string& key) {
        if (ttl_.count() <= 0) return std::nullopt;
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end() || std::chrono::steady_clock::now() - it->second.at >= ttl_)
            return std::nullopt;
        return it->second.body;
    }
    void Put(const std::string& key, std::string body) {
        if (ttl_.count() <= 0) return;
        std::lock_guard lock(mutex_);
        if (entries_.size() >= max_) entries_.clear();  // odd keys cannot grow it without bound
        entries_[key] = {std::chrono::steady_clock::now(), std::move(body)};
    }

private:
    struct Entry {
        std::chrono::steady_clock::time_point at;
        std::string body;
    };
    std::chrono::milliseconds ttl_;
    size_t max_;
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

}  // namespace brenvik::server
