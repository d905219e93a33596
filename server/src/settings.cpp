#include "settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "crypto.h"

#ifndef BRENVIK_SERVER_ASSETS
#define BRENVIK_SERVER_ASSETS ""
#endif
#ifndef BRENVIK_SERVER_BUILD_ASSETS
#define BRENVIK_SERVER_BUILD_ASSETS ""
#endif
#ifndef BRENVIK_SERVER_LEVELGEN
#define BRENVIK_SERVER_LEVELGEN ""
#endif

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace brenvik::server {

namespace {

bool Printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

template <typename T>
void Read(const Json& j, const char* key, T& out) {
    if (!j.contains(key)) return;
    try {
        out = j.at(key).get<T>();
    } catch (const std::exception&) {
        throw std::runtime_error(std::string("server.json: \"") + key + "\" has the wrong type");
    }
}

}  // namespace

void WriteFileAtomically(const fs::path& path, const std::string& text, bool secret) {
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + tmp.string());
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + tmp.string());
        }
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    fs::rename(tmp, path);
}

Json ServerSettings::ToJson() const {
    Json geoRules = Json::array();
    for (const auto& g : geo) geoRules.push_back({{"range", g.range}, {"country", g.country}});
    return Json{
        {"listen", listen},
        {"publicUrl", publicUrl},
        {"ivKey", ivKey},
        {"pwdKey", pwdKey},
        {"database", database},
        {"databaseConnections", databaseConnections},
        {"sqliteSynchronous", sqliteSynchronous},
        {"threads", threads},
        {"bodyLimit", bodyLimit},
        {"eventBodyLimit", eventBodyLimit},
        {"readTimeoutSeconds", readTimeoutSeconds},
        {"writeTimeoutSeconds", writeTimeoutSeconds},
        {"keepAliveSeconds", keepAliveSeconds},
        {"keepAliveRequests", keepAliveRequests},
        {"startSeconds", startSeconds},
        {"tlsCert", tlsCert},
        {"tlsKey", tlsKey},
        {"accessLog", accessLog},
        {"tokenHours", tokenHours},
        {"cacheMilliseconds", cacheMilliseconds},
        {"dailyDir", dailyDir},
        {"specialDir", specialDir},
        {"dailyRotationDir", dailyRotationDir},
        {"defaultCountry", defaultCountry},
        {"geo", geoRules},
        {"trustedProxies", trustedProxies},
        {"pushPollSeconds", pushPollSeconds},
        {"pushTtlHours", pushTtlHours},
        {"seedDailyDir", seedDailyDir},
        {"seedSpecialDir", seedSpecialDir},
        {"levelGenerator", levelGenerator},
        {"dictionaryDir", dictionaryDir},
        {"dictionarySourceDir", dictionarySourceDir},
        {"scowlDir", scowlDir},
    };
}

ServerSettings ServerSettings::LoadOrCreate(const fs::path& dataDir, bool* created) {
    ServerSettings s;
    s.dataDir = dataDir;
    const std::string assets = BRENVIK_SERVER_ASSETS;
    if (!assets.empty()) {
        s.seedDailyDir = assets + "/daily";
        s.seedSpecialDir = assets + "/themed";
        s.dictionarySourceDir = assets + "/dictionary-src";
    }
    if (std::string(BRENVIK_SERVER_BUILD_ASSETS).size())
        s.dictionaryDir = std::string(BRENVIK_SERVER_BUILD_ASSETS) + "/dictionary";
    s.levelGenerator = BRENVIK_SERVER_LEVELGEN;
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
    Read(j, "listen", s.listen);
    Read(j, "publicUrl", s.publicUrl);
    Read(j, "ivKey", s.ivKey);
    Read(j, "pwdKey", s.pwdKey);
    Read(j, "database", s.database);
    Read(j, "databaseConnections", s.databaseConnections);
    Read(j, "sqliteSynchronous", s.sqliteSynchronous);
    Read(j, "threads", s.threads);
    Read(j, "bodyLimit", s.bodyLimit);
    Read(j, "eventBodyLimit", s.eventBodyLimit);
    Read(j, "readTimeoutSeconds", s.readTimeoutSeconds);
    Read(j, "writeTimeoutSeconds", s.writeTimeoutSeconds);
    Read(j, "keepAliveSeconds", s.keepAliveSeconds);
    Read(j, "keepAliveRequests", s.keepAliveRequests);
    Read(j, "startSeconds", s.startSeconds);
    Read(j, "tlsCert", s.tlsCert);
    Read(j, "tlsKey", s.tlsKey);
    Read(j, "accessLog", s.accessLog);
    Read(j, "tokenHours", s.tokenHours);
    Read(j, "cacheMilliseconds", s.cacheMilliseconds);
    Read(j, "dailyDir", s.dailyDir);
    Read(j, "specialDir", s.specialDir);
    Read(j, "dailyRotationDir", s.dailyRotationDir);
    Read(j, "defaultCountry", s.defaultCountry);
    Read(j, "trustedProxies", s.trustedProxies);
    Read(j, "pushPollSeconds", s.pushPollSeconds);
    Read(j, "pushTtlHours", s.pushTtlHours);
    Read(j, "seedDailyDir", s.seedDailyDir);
    Read(j, "seedSpecialDir", s.seedSpecialDir);
    Read(j, "levelGenerator", s.levelGenerator);
    Read(j, "dictionaryDir", s.dictionaryDir);
    Read(j, "dictionarySourceDir", s.dictionarySourceDir);
    Read(j, "scowlDir", s.scowlDir);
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
    if (s.threads < 4) throw std::runtime_error("server.json: \"threads\" must be at least 4");
    if (s.tokenHours < 1) throw std::runtime_error("server.json: \"tokenHours\" must be at least 1");
    if (s.bodyLimit < 1024 || s.eventBodyLimit < 64)
        throw std::runtime_error("server.json: body limits are too small");
    if (s.tlsCert.empty() != s.tlsKey.empty())
        throw std::runtime_error("server.json: set both \"tlsCert\" and \"tlsKey\", or neither");
    return s;
}

fs::path ServerSettings::Resolve(const std::string& path) const {
    if (path.empty()) return {};
    fs::path p(path);
    return p.is_absolute() ? p : dataDir / p;
}

std::string ServerSettings::DatabaseLocation() const {
    return database.empty() ? (dataDir / "brenvik.sqlite").string() : database;
}

}  // namespace brenvik::server
