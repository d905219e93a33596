/*
 * Loads whole files and replaces them by way of a temporary sibling that is renamed over the
 * target. The temporary name carries the writer's process id, and RemoveStaleTemporaryFiles parses
 * that id back out to tell an abandoned file from a write under way, so the naming and the parsing
 * must change together. Successful writes and files set aside are reported to WebStorage.
 */
#include "platform/file_util.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/web_storage.h"

namespace brenvik {
namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file sets the fail bit on out, not the bad bit on in, so it gives an empty string
    // and not nullopt.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

fs::path TemporaryPathFor(const fs::path& path) {
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid());
    return tmp;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* why) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = TemporaryPathFor(path);
    std::string reason;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
    } else {
        const char* p = bytes.data();
        size_t left = bytes.size();
        // write may take fewer bytes than asked: if 60 of 100 are taken, p moves on by 60 and the
        // next pass offers the other 40. An interrupted call is simply repeated.
        while (left > 0 && reason.empty()) {
            ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                reason = n < 0 ? std::strerror(errno) : "nothing written";
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        // The data must be on disk before the rename, or a crash could leave the new name pointing
        // at incomplete contents. close runs even after an error so that the descriptor is not
        // leaked.
        if (reason.empty() && ::fsync(fd) != 0) reason = std::strerror(errno);
        if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
        if (reason.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) reason = std::strerror(errno);
        if (!reason.empty()) ::unlink(tmp.c_str());
    }
    if (reason.empty()) {
        WebStorage::Changed(path);
        return true;
    }
    Log::Error("cannot write " + path.string() + ": " + reason);
    if (why) *why = reason;
    return false;
}

int RemoveStaleTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // For "save.json.tmp-4321" mark is 9 and digits is "4321". The limit of nine digits keeps
        // std::stol and the cast within range.
        size_t mark = name.rfind(".tmp-");
        if (mark == std::string::npos || mark == 0) continue;
        std::string digits = name.substr(mark + 5);
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Signal 0 delivers nothing and only tests whether the process exists. Errors other than
        // ESRCH, such as EPERM for another user's process, count as still running.
        pid_t pid = static_cast<pid_t>(std::stol(digits));
        // A write still under way in another running copy of the game is left alone.
        if (pid == ::getpid() || (pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH))) continue;
        std::error_code rmError;
        if (it->is_regular_file(rmError) && fs::remove(it->path(), rmError)) {
            Log::Info("removed " + it->path().string() + ", left by an interrupted write");
            ++removed;
        }
    }
    return removed;
}

fs::path KeepAside(const fs::path& path) {
    std::error_code ec;
    // Takes the first free number, so earlier kept copies survive. With all 999 taken, the file
    // stays where it is and the result is empty.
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
        WebStorage::Changed(target);
        return target;
    }
    return {};
}

}  // namespace brenvik
