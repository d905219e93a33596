#pragma once
// One JSON line per request: time, peer address, method, path (never the query, headers or
// body, so no token, credential or player id reaches the log), status, bytes and duration.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace brenvik::server {

class AccessLog {
public:
    // target: a file path (appended to, created readable by its owner only: it holds
    // addresses), "-" for standard error, "" for no log. A file that grows past maxBytes is
    // renamed to target.1 (replacing the one before) and begun anew.
    explicit AccessLog(const std::string& target, long long maxBytes = 0);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void Write(const std::string& peer, const std::string& method, const std::string& path,
               int status, size_t bytes, long long micros);
    void Flush();

private:
    void FlushEverySecond();  // a quiet server's last lines reach the file within a second
    bool Open();  // the target file, appended to; false (and a line on standard error) when not
    void RotateIfFull();

    std::mutex mutex_;
    std::string path_;
    long long maxBytes_ = 0, size_ = 0;
    FILE* out_ = nullptr;
    bool own_ = false;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::thread flusher_;
};

}  // namespace brenvik::server
