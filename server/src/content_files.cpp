#include "content_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "clock.h"
#include "settings.h"
#include "shared/pack_name.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace brenvik::server {

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    // Only a regular file: a folder opens for reading too and would read as empty.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> out;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string text;
        text.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
        if (n == 0) out = std::move(text);
    }
    ::close(fd);
    return out;
}

std::string PackFolderName(const std::string& itemName) { return PackName::Folder(itemName); }

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    // Refuses two dots in a row anywhere, so "a..b" fails as well as "..".
    if (name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return name.front() != '.';
}

std::optional<std::string> CheckLevelText(const std::string& text, std::string* error) {
    Json j = Json::parse(text, nullptr, false);
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The object test must come first because value() throws on other JSON types. A missing key
    // yields null, which fails the type test just as a wrong type does.
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    if (!j.value("id", Json()).is_string() || j["id"].get<std::string>().empty())
        return fail("no \"id\" text");
    if (!j.value("letters", Json()).is_string() || j["letters"].get<std::string>().empty())
        return fail("no \"letters\" text");
    if (!j.value("words", Json()).is_array() || j["words"].empty())
        return fail("no \"words\" list");
    for (const auto& w : j["words"])
        if (!w.is_object() || !w.value("word", Json()).is_string())
            return fail("a word without a \"word\" text");
    return text;
}

// Tests just that the text is an object; letters and words are left to CheckLevelText. The JSON is
// written out afresh, so spacing may change while key order stays, and a missing id is added at
// the end.
std::optional<std::string> WithLevelId(const std::string& text, const std::string& id) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    j["id"] = id;
    return j.dump(1) + "\n";
}

std::optional<PackSource> ReadPackSource(const fs::path& dir, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PackSource> {
        if (error) *error = dir.string() + ": " + why;
        return std::nullopt;
    };
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return fail("not a folder");
    PackSource s;
    std::vector<fs::path> pictures, colours;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        // Extensions are compared exactly, so "cover.PNG" is passed over like other unknown files.
        std::string ext = e.path().extension().string();
        if (ext == ".json") s.levels.push_back(e.path());
        else if (ext == ".png") pictures.push_back(e.path());
        else if (ext == ".txt") colours.push_back(e.path());
    }
    // Names sort as text: 10.json comes before 2.json unless numbers are padded, as in 02.json.
    std::sort(s.levels.begin(), s.levels.end());
    std::sort(pictures.begin(), pictures.end());
    std::sort(colours.begin(), colours.end());
    if (s.levels.empty()) return fail("no level files (*.json)");
    if (pictures.empty()) return fail("no picture (*.png)");
    if (colours.empty()) return fail("no colour file (*.txt)");
    // The game takes the first picture and colour file it lists; keep exactly one of each.
    if (pictures.size() > 1) return fail("more than one picture (*.png)");
    if (colours.size() > 1) return fail("more than one colour file (*.txt)");
    for (const auto& level : s.levels) {
        auto text = ReadWholeFile(level);
        std::string why;
        if (!text || !CheckLevelText(*text, &why))
            return fail(level.filename().string() + " is not a level file: " + why);
    }
    s.picture = pictures[0];
    s.colour = colours[0];
    return s;
}

// Ignores the rotation, so MakeDailyPuzzles can give a date its own puzzle even where Daily
// already answers from the rotation.
bool ContentFiles::HasOwnDaily(const std::string& date8) const {
    std::error_code ec;
    return ParseDate8(date8) >= 0 && fs::is_regular_file(daily_ / (date8 + ".json"), ec);
}

std::optional<std::string> ContentFiles::Daily(const std::string& date8) const {
    const long long day = ParseDate8(date8);
    if (day < 0) return std::nullopt;
    if (auto own = ReadWholeFile(daily_ / (date8 + ".json"))) return own;
    std::error_code ec;
    if (rotation_.empty() || !fs::is_directory(rotation_, ec)) return std::nullopt;
    if (auto same = ReadWholeFile(rotation_ / (date8 + ".json")))
        return WithLevelId(*same, "daily-" + date8);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(rotation_, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    if (files.empty()) return std::nullopt;
    std::sort(files.begin(), files.end());
    // Day number modulo file count steps through the sorted files and wraps: with five files,
    // 20240229 is day 19782 and takes files[2], the next day files[3]. Adding or removing a file
    // can shift the choice for other dates.
    const size_t index = static_cast<size_t>(day / 86400) % files.size();
    auto text = ReadWholeFile(files[index]);
    if (!text) return std::nullopt;
    return WithLevelId(*text, "daily-" + date8);
}

// Checks the date but not the text; PutDailyPuzzle does that before calling.
void ContentFiles::PutDaily(const std::string& date8, const std::string& text) const {
    if (ParseDate8(date8) < 0) throw std::invalid_argument("not a date: " + date8);
    WriteFileAtomically(daily_ / (date8 + ".json"), text, false);
}

std::vector<std::string> ContentFiles::DailyDates() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(daily_, ec)) {
        std::string stem = e.path().stem().string();
        if (e.path().extension() == ".json" && ParseDate8(stem) >= 0) out.push_back(stem);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> ContentFiles::SpecialArchive(const std::string& folder) const {
    if (!IsPlainFileName(folder)) return std::nullopt;
    return ReadWholeFile(special_ / (folder + ".zip"));
}

void ContentFiles::PutSpecial(const std::string& folder, const PackSource& source) const {
    if (!IsPlainFileName(folder)) throw std::invalid_argument("not a folder name: " + folder);
    fs::create_directories(special_);
    fs::path target = special_ / (folder + ".zip");
    fs::path tmp = special_ / (folder + ".zip.tmp");
    // ZIP_EXCL fails on an existing file, so a leftover from an interrupted run is removed first.
    fs::remove(tmp);
    int err = 0;
    zip_t* archive = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_EXCL, &err);
    if (!archive) throw std::runtime_error("cannot create " + tmp.string());
    auto add = [&](const fs::path& file) {
        std::string entry = folder + "/" + file.filename().string();
        zip_source_t* src = zip_source_file(archive, file.c_str(), 0, -1);
        if (!src || zip_file_add(archive, entry.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            // libzip takes over src when zip_file_add succeeds; on failure it still belongs to
            // this code and must be freed. The error text is copied before zip_discard, which
            // frees the archive that holds it.
            if (src) zip_source_free(src);
            std::string why = zip_strerror(archive);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + file.string() + ": " + why);
        }
    };
    if (zip_dir_add(archive, folder.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot add the root folder to the archive");
    }
    for (const auto& level : source.levels) add(level);
    add(source.picture);
    add(source.colour);
    // libzip reads the source files here, not in add, so they must still exist. A failed close
    // leaves the archive open, hence the discard.
    if (zip_close(archive) < 0) {
        std::string why = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("cannot write " + tmp.string() + ": " + why);
    }
    // Renaming within one folder swaps the finished archive in, so readers find the previous zip
    // or the new one, not a half-written file.
    fs::rename(tmp, target);
}

std::vector<std::string> ContentFiles::SpecialFolders() const {
    std::vector<std::string> out;
    std::error_code ec;
    // An unfinished ".zip.tmp" has the extension .tmp and is left out.
    for (const auto& e : fs::directory_iterator(special_, ec))
        if (e.path().extension() == ".zip") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace brenvik::server
