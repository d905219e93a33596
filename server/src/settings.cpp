#include "settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <variant>
#include <sstream>
#include <stdexcept>

#include "build_layout.h"
#include "crypto.h"


namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace brenvik::server {

namespace {

// Accepts 0x21 to 0x7e, so a space is refused along with control characters and non-ASCII bytes.
// An empty string passes; the callers check the length themselves.
bool Printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

// One setting of server.json: where it lives in ServerSettings and what it may hold. The one
// table serves writing the file, reading it and checking it, so a setting cannot be written
// and then refused, or read without a check.
struct Setting {
    const char* key;
    std::variant<int*, long long*, std::string*, std::vector<std::string>*> value;
    long long min = 0, max = 0;           // numbers
    std::vector<std::string> choices = {};  // texts that must be one of these
};

std::vector<Setting> Table(ServerSettings& s) {
    constexpr long long kMiB = 1024 * 1024;
    return {
        {"listen", &s.listen},
        {"publicUrl", &s.publicUrl},
        {"ivKey", &s.ivKey},
        {"pwdKey", &s.pwdKey},
        {"database", &s.database},
        {"databaseConnections", &s.databaseConnections, 1, 1024},
        {"sqliteSynchronous", &s.sqliteSynchronous, 0, 0, {"NORMAL", "FULL"}},
        {"threads", &s.threads, 4, 4096},
        {"connectionsPerAddress", &s.connectionsPerAddress, 1, 1000000},
        {"bodyLimit", &s.bodyLimit, 1024, 64 * kMiB},
        {"eventBodyLimit", &s.eventBodyLimit, 64, kMiB},
        {"readTimeoutSeconds", &s.readTimeoutSeconds, 1, 300},
        {"writeTimeoutSeconds", &s.writeTimeoutSeconds, 1, 300},
        {"keepAliveSeconds", &s.keepAliveSeconds, 1, 300},
        {"keepAliveRequests", &s.keepAliveRequests, 1, 1000000},
        {"startSeconds", &s.startSeconds, 1, 3600},
        {"headTimeoutSeconds", &s.headTimeoutSeconds, 1, 300},
        {"tlsCert", &s.tlsCert},
        {"tlsKey", &s.tlsKey},
        {"accessLog", &s.accessLog},
        {"accessLogMegabytes", &s.accessLogMegabytes, 1, 1024 * 1024},
        {"tokenHours", &s.tokenHours, 1, 24 * 366},
        {"liveTokensPerPlayer", &s.liveTokensPerPlayer, 1, 100},
        {"signInsPerPlayerPerMinute", &s.signInsPerPlayerPerMinute, 0, 1000000},
        {"signInsPerAddressPerMinute", &s.signInsPerAddressPerMinute, 0, 1000000},
        {"eventsPerAddressPerMinute", &s.eventsPerAddressPerMinute, 0, 1000000},
        {"cacheMilliseconds", &s.cacheMilliseconds, 0, 3600 * 1000},
        {"dailyDir", &s.dailyDir},
        {"specialDir", &s.specialDir},
        {"dailyRotationDir", &s.dailyRotationDir},
        {"defaultCountry", &s.defaultCountry},
        {"geo", static_cast<std::string*>(nullptr)},  // read and written on its own
        {"trustedProxies", &s.trustedProxies},
        {"pushPollSeconds", &s.pushPollSeconds, 1, 300},
        {"pushTtlHours", &s.pushTtlHours, 1, 24 * 366},
        {"seedDailyDir", &s.seedDailyDir},
        {"seedSpecialDir", &s.seedSpecialDir},
        {"levelGenerator", &s.levelGenerator},
        {"dictionaryDir", &s.dictionaryDir},
        {"dictionarySourceDir", &s.dictionarySourceDir},
        {"scowlDir", &s.scowlDir},
    };
}

[[noreturn]] void Refuse(const std::string& key, const std::string& why) {
    throw std::runtime_error("server.json: \"" + key + "\" " + why);
}

template <typename Int>
void ReadNumber(const Json& v, const Setting& setting, Int* out) {
    if (!v.is_number_integer())
        Refuse(setting.key, "must be a whole number from " + std::to_string(setting.min) + " to " +
                                std::to_string(setting.max));
    // A value past long long reads as unsigned; either way it is out of range.
    const bool huge = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(setting.max);
    const long long n = huge ? setting.max + 1 : v.get<long long>();
    if (n < setting.min || n > setting.max)
        Refuse(setting.key, "must be from " + std::to_string(setting.min) + " to " + std::to_string(setting.max) +
                                " (it is " + v.dump() + ")");
    *out = static_cast<Int>(n);
}

void ReadSetting(const Json& v, const Setting& setting) {
    if (auto* i = std::get_if<int*>(&setting.value)) return ReadNumber(v, setting, *i);
    if (auto* l = std::get_if<long long*>(&setting.value)) return ReadNumber(v, setting, *l);
    if (auto* list = std::get_if<std::vector<std::string>*>(&setting.value)) {
        if (!v.is_array()) Refuse(setting.key, "must be a list of texts");
        (*list)->clear();
        for (const auto& item : v) {
            if (!item.is_string()) Refuse(setting.key, "must be a list of texts");
            (*list)->push_back(item.get<std::string>());
        }
        return;
    }
    std::string* text = std::get<std::string*>(setting.value);
    if (!v.is_string()) Refuse(setting.key, "must be a text");
    *text = v.get<std::string>();
    if (!setting.choices.empty() &&
        std::find(setting.choices.begin(), setting.choices.end(), *text) == setting.choices.end()) {
        std::string all;
        for (const auto& c : setting.choices) all += (all.empty() ? "\"" : ", \"") + c + "\"";
        Refuse(setting.key, "must be one of " + all + " (it is \"" + *text + "\")");
    }
}

}  // namespace

void WriteFileAtomically(const fs::path& path, const std::string& text, bool secret) {
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    auto fail = [&](const char* step) {
        const int err = errno;
        ::unlink(tmp.c_str());
        throw std::runtime_error(std::string("cannot write ") + path.string() + " (" + step + "): " + std::strerror(err));
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    if (fd < 0) fail("open");
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            fail("write");
        }
        done += static_cast<size_t>(n);
    }
    // A full disk or a failing device shows only here: the file is not put in place unless the
    // bytes are on the disk.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        fail("fsync");
    }
    if (::close(fd) != 0) fail("close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) fail("rename");
}

void CheckWritableFolder(const fs::path& dir) {
    fs::path probe = dir / (".write-check-" + std::to_string(::getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 && ::write(fd, "x", 1) == 1 && ::fsync(fd) == 0;
    const int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(probe.c_str());
    if (!ok)
        throw std::runtime_error("the data folder " + dir.string() + " cannot be written: " + std::strerror(err));
}

Json ServerSettings::ToJson() const {
    Json geoRules = Json::array();
    for (const auto& g : geo) geoRules.push_back({{"range", g.range}, {"country", g.country}});
    Json out = Json::object();
    ServerSettings copy = *this;  // the table points into a settings object it may not change
    for (const Setting& setting : Table(copy)) {
        if (std::string(setting.key) == "geo") {
            out["geo"] = geoRules;
            continue;
        }
        std::visit([&](auto* field) { out[setting.key] = *field; }, setting.value);
    }
    return out;
}

ServerSettings ServerSettings::LoadOrCreate(const fs::path& dataDir, bool* created) {
    ServerSettings s;
    s.dataDir = dataDir;
    // A development build seeds from the checkout's content and makes daily puzzles with the
    // level generator and the dictionary built beside it.
    const fs::path build = BuildFolderOfExecutable();
    if (!build.empty()) {
        const fs::path assets = build / "source-assets";
        s.seedDailyDir = (assets / "daily").string();
        s.seedSpecialDir = (assets / "themed").string();
        s.dictionarySourceDir = (assets / "dictionary-src").string();
        std::error_code ec;
        if (fs::is_directory(build / "assets" / "dictionary", ec))
            s.dictionaryDir = (build / "assets" / "dictionary").string();
        if (fs::exists(build / "tools" / "brenvik_levelgen", ec))
            s.levelGenerator = (build / "tools" / "brenvik_levelgen").string();
    }
    s.scowlDir = "/usr/share/dict/scowl";

    fs::path file = dataDir / "server.json";
    if (created) *created = false;
    if (!fs::exists(file)) {
        // A development build fills the days without a puzzle from the repository's pool.
        std::error_code ec;
        if (!s.seedDailyDir.empty() && fs::is_directory(s.seedDailyDir, ec)) s.dailyRotationDir = s.seedDailyDir;
        s.ivKey = RandomKeyText(32);
        s.pwdKey = RandomKeyText(6);
        fs::create_directories(dataDir);
        WriteFileAtomically(file, s.ToJson().dump(2) + "\n", true);
        if (created) *created = true;
        return s;
    }
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw std::runtime_error(file.string() + " is not a JSON object");
    const std::vector<Setting> table = Table(s);
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        auto it = std::find_if(table.begin(), table.end(), [&](const Setting& t) { return key == t.key; });
        if (it == table.end()) Refuse(key, "is not a setting (see server/README.md for the settings)");
        if (key != "geo") ReadSetting(item.value(), *it);
    }
    if (j.contains("geo")) {
        if (!j["geo"].is_array()) throw std::runtime_error("server.json: \"geo\" must be a list");
        for (const auto& g : j["geo"]) {
            if (!g.is_object() || !g.value("range", Json()).is_string() ||
                !g.value("country", Json()).is_string())
                throw std::runtime_error(
                    "server.json: each \"geo\" entry needs \"range\" and \"country\" texts");
            s.geo.push_back({g["range"].get<std::string>(), g["country"].get<std::string>()});
        }
    }
    if (s.ivKey.size() != 32 || !Printable(s.ivKey))
        throw std::runtime_error("server.json: \"ivKey\" must be 32 printable ASCII characters");
    if (s.pwdKey.size() != 6 || !Printable(s.pwdKey))
        throw std::runtime_error("server.json: \"pwdKey\" must be 6 printable ASCII characters");
    if (s.defaultCountry.size() != 2 || !std::isupper(static_cast<unsigned char>(s.defaultCountry[0])) ||
        !std::isupper(static_cast<unsigned char>(s.defaultCountry[1])))
        Refuse("defaultCountry", "must be a two-letter country code in capitals");
    if (s.tlsCert.empty() != s.tlsKey.empty())
        throw std::runtime_error("server.json: set both \"tlsCert\" and \"tlsKey\", or neither");
    return s;
}

// An empty setting stays empty, so it does not turn into the data folder itself. With the data
// folder /srv/game, "content/daily" becomes /srv/game/content/daily, while "/var/daily" is
// returned unchanged.
fs::path ServerSettings::Resolve(const std::string& path) const {
    if (path.empty()) return {};
    fs::path p(path);
    return p.is_absolute() ? p : dataDir / p;
}

std::string ServerSettings::DatabaseLocation() const {
    return database.empty() ? (dataDir / "brenvik.sqlite").string() : database;
}

}  // namespace brenvik::server
