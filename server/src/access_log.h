#pragma once
// One JSON line per request: time, peer address, method, path (never the query, headers or
// body, so no token, credential or player id reaches the log), status, bytes and duration.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace brenvik::server {

class AccessLog {
public:
    // target: a file path (appended to), "-" for standard error, "" for no log.
    explicit AccessLog(const std::string& target);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void Write(const std::string& peer, const std::string& method, const std::string& path,
               int status, size_t bytes, long long micros);
    void Flush();

private:
    std::mutex mutex_;
    FILE* out_ = nullptr;
    bool own_ = false;
    std::chrono::steady_clock::time_point flushed_ = std::chrono::steady_clock::now();
};

}  // namespace brenvik::server
