/*
 * Writes one JSON line per request to a file or standard error; threads share the stream and the
 * last flush time, both guarded by one mutex.
 */
#include "access_log.h"

#include <nlohmann/json.hpp>

#include "clock.h"

namespace brenvik::server {

AccessLog::AccessLog(const std::string& target) {
    if (target == "-") {
        out_ = stderr;
    } else if (!target.empty()) {
        out_ = std::fopen(target.c_str(), "a");
        // Only a stream opened here is closed by the destructor. A failed open leaves out_ null,
        // so Write and Flush do nothing.
        own_ = out_ != nullptr;
        if (!out_) std::fprintf(stderr, "brenvik-server: cannot open the access log %s\n",
                                target.c_str());
    }
}

AccessLog::~AccessLog() {
    Flush();
    if (own_) std::fclose(out_);
}

void AccessLog::Write(const std::string& peer, const std::string& method,
                      const std::string& path, int status, size_t bytes, long long micros) {
    if (!out_) return;
    nlohmann::json line = {{"t", UtcDateTime(SystemNow())}, {"peer", peer},   {"method", method},
                           {"path", path},  {"status", status}, {"bytes", bytes},
                           {"us", micros}};
    // Built before taking the lock, so other threads wait less. Invalid UTF-8 becomes U+FFFD,
    // where the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), out_);
    // Buffered for speed, but never more than a second behind.
    auto now = std::chrono::steady_clock::now();
    if (now - flushed_ > std::chrono::seconds(1)) {
        std::fflush(out_);
        flushed_ = now;
    }
}

void AccessLog::Flush() {
    std::lock_guard lock(mutex_);
    if (out_) std::fflush(out_);
}

}  // namespace brenvik::server
