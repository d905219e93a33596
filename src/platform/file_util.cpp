#include "platform/file_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace brenvik {
namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("cannot write " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        Log::Error("cannot write " + path.string() + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
    }
    return ok;
}

fs::path KeepAside(const fs::path& path) {
    std::error_code ec;
    for (int i = 1; i < 1000; ++i) {
        fs::path target = path;
        target += ".broken-" + std::to_string(i);
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error("cannot keep " + path.string() + " aside: " + ec.message());
            return {};
        }
        Log::Warning("kept unreadable " + path.string() + " as " + target.string());
        return target;
    }
    return {};
}

}  // namespace brenvik
