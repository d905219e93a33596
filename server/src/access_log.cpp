#include "access_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "clock.h"

namespace brenvik::server {

AccessLog::AccessLog(const std::string& target, long long maxBytes) : path_(target), maxBytes_(maxBytes) {
    if (target == "-") out_ = stderr;
    else if (!target.empty()) Open();
    if (out_) flusher_ = std::thread([this] { FlushEverySecond(); });
}

void AccessLog::FlushEverySecond() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_; }))
        if (out_) std::fflush(out_);
}

bool AccessLog::Open() {
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    out_ = fd < 0 ? nullptr : ::fdopen(fd, "a");
    if (!out_) {
        std::fprintf(stderr, "brenvik-server: cannot open the access log %s: %s\n", path_.c_str(), std::strerror(errno));
        if (fd >= 0) ::close(fd);
        own_ = false;
        return false;
    }
    struct stat st {};
    size_ = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    own_ = true;
    return true;
}

void AccessLog::RotateIfFull() {
    if (!own_ || maxBytes_ <= 0 || size_ < maxBytes_) return;
    std::fclose(out_);
    out_ = nullptr;
    own_ = false;
    if (std::rename(path_.c_str(), (path_ + ".1").c_str()) != 0)
        std::fprintf(stderr, "brenvik-server: cannot rotate the access log %s: %s\n", path_.c_str(),
                     std::strerror(errno));
    Open();
}

AccessLog::~AccessLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (flusher_.joinable()) flusher_.join();
    Flush();
    if (own_ && std::fclose(out_) != 0)
        std::fprintf(stderr, "brenvik-server: the access log %s was not written whole: %s\n", path_.c_str(),
                     std::strerror(errno));
}

void AccessLog::Write(const std::string& peer, const std::string& method,
                      const std::string& path, int status, size_t bytes, long long micros) {
    if (path_.empty()) return;
    nlohmann::json line = {{"t", UtcDateTime(SystemNow())}, {"peer", peer},   {"method", method},
                           {"path", path},  {"status", status}, {"bytes", bytes},
                           {"us", micros}};
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    if (!out_) return;
    std::fwrite(text.data(), 1, text.size(), out_);
    size_ += static_cast<long long>(text.size());
    RotateIfFull();  // buffered for speed; the flusher writes it out within a second
}

void AccessLog::Flush() {
    std::lock_guard lock(mutex_);
    if (out_) std::fflush(out_);
}

}  // namespace brenvik::server
