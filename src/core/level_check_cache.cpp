#include "core/level_check_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <sstream>
#include <string_view>

#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kHeader = "brenvik level checks 1 ";

// One verdict a line: size, mtime, id, catalogue path and resolved path, tab-separated. Ids
// and paths holding a tab or a line break are not recorded (they are checked every start).
bool Recordable(std::string_view text) { return text.find_first_of("\t\n\r") == std::string_view::npos; }

template <typename N>
bool ParseNumber(std::string_view text, N& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

LevelCheckCache::LevelCheckCache(fs::path record, AssetRoots roots, std::string version)
    : record_(std::move(record)), roots_(std::move(roots)), version_(std::move(version)) {
    std::optional<std::string> text = ReadFile(record_);
    if (!text) return;
    std::string_view rest(*text);
    size_t eol = rest.find('\n');
    if (eol == std::string_view::npos || rest.substr(0, eol) != std::string(kHeader) + version_) return;
    rest.remove_prefix(eol + 1);
    while (!rest.empty()) {
        eol = rest.find('\n');
        if (eol == std::string_view::npos) break;  // a last line cut short is left out
        std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol + 1);
        std::string_view field[5];
        size_t n = 0;
        for (; n < 5 && !line.empty(); ++n) {
            size_t tab = n < 4 ? line.find('\t') : std::string_view::npos;
            field[n] = line.substr(0, tab);
            line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        }
        Verdict v;
        if (n != 5 || !ParseNumber(field[0], v.stamp.size) || !ParseNumber(field[1], v.stamp.mtimeNs) ||
            field[2].empty() || field[3].empty() || field[4].empty())
            continue;
        v.id = field[2];
        v.stamp.file = field[4];
        verdicts_.emplace(std::string(field[3]), std::move(v));
    }
}

std::optional<LevelCheckCache::Stamp> LevelCheckCache::Look(const std::string& path) const {
    // One stat a folder instead of the library's separate calls for existence, size and time:
    // thousands of files are looked at on every start.
    const fs::path rel(path);
    for (const fs::path& root : roots_) {
        fs::path file = rel.is_absolute() ? rel : root / rel;
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            if (rel.is_absolute()) break;
            continue;
        }
        if (::access(file.c_str(), R_OK) != 0) return std::nullopt;
        return Stamp{file.string(), static_cast<std::uintmax_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return std::nullopt;
}

const std::string* LevelCheckCache::KnownId(const std::string& path, const Stamp& stamp) const {
    auto it = verdicts_.find(path);
    if (it == verdicts_.end() || !(it->second.stamp == stamp)) return nullptr;
    it->second.used = true;
    return &it->second.id;
}

void LevelCheckCache::Remember(const std::string& path, Stamp stamp, std::string id) {
    if (!Recordable(path) || !Recordable(stamp.file) || !Recordable(id) || id.empty()) return;
    Verdict& v = verdicts_[path];
    v = Verdict{std::move(stamp), std::move(id), true};
    changed_ = true;
}

bool LevelCheckCache::Save() {
    for (auto it = verdicts_.begin(); it != verdicts_.end();) {
        if (it->second.used) {
            ++it;
        } else {
            it = verdicts_.erase(it);
            changed_ = true;
        }
    }
    if (!changed_) return true;
    std::string out = std::string(kHeader) + version_ + "\n";
    for (const auto& [path, v] : verdicts_)
        out += std::to_string(v.stamp.size) + '\t' + std::to_string(v.stamp.mtimeNs) + '\t' + v.id + '\t' + path +
               '\t' + v.stamp.file + '\n';
    std::error_code ec;
    fs::create_directories(record_.parent_path(), ec);
    if (!WriteFileAtomic(record_, out)) {
        Log::Warning(record_.string() + ": cannot keep the level checks; the next start checks every level again");
        return false;
    }
    changed_ = false;
    return true;
}

}  // namespace brenvik
