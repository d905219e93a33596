#include "platform/app_paths.h"

#include <sys/random.h>

#include <cstdlib>

#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik::AppPaths {
namespace fs = std::filesystem;
namespace {
struct State {
    fs::path dataDir;
    std::string version = "0.1.0";
    float density = 320;
    std::string deviceId, analyticsId, pushSecret;
};
State& S() {
    static State s;
    return s;
}
// An empty variable counts as unset. With HOME=/home/u and no XDG_DATA_HOME, the data folder is
// /home/u/.local/share/brenvik; without HOME it starts at /tmp.
fs::path XdgFolder(const char* var, const char* fallback) {
    if (const char* v = std::getenv(var); v && *v) return fs::path(v) / "brenvik";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / fallback / "brenvik";
}
// The error code keeps a failure from throwing: it is logged, and the path is returned all the
// same.
fs::path Ensure(fs::path p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) Log::Error("cannot create folder " + p.string() + ": " + ec.message());
    return p;
}
}  // namespace

void SetDataDir(const fs::path& dir) {
    S().dataDir = dir;
    S().deviceId.clear();
    S().analyticsId.clear();
    S().pushSecret.clear();
}

fs::path DataFolder() {
    return Ensure(S().dataDir.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : S().dataDir / "data");
}

fs::path CacheFolder() {
    return Ensure(S().dataDir.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache") : S().dataDir / "cache");
}

std::string AppVersion() { return S().version; }
void SetAppVersion(std::string version) { S().version = std::move(version); }

namespace {
// 32 lowercase hexadecimal digits of the system's random source; "" when it fails.
std::string RandomHex128() {
    unsigned char bytes[16];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return "";
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id;
}

// An id kept in the data folder under name, made on first use.
std::string StoredId(const char* name, std::string& cached) {
    if (!cached.empty()) return cached;
    fs::path file = DataFolder() / name;
    if (auto text = ReadFile(file); text && text->size() == 32) return cached = *text;
    std::string id = RandomHex128();
    if (id.empty()) {
        Log::Error(std::string("no random source for the ") + name);
        return "";
    }
    WriteFileAtomic(file, id);
    return cached = id;
}
}  // namespace

std::string NewRandomId() { return RandomHex128(); }
std::string DeviceUniqueIdentifier() { return StoredId("device-id", S().deviceId); }
std::string AnalyticsIdentifier() { return StoredId("analytics-id", S().analyticsId); }
std::string PushDeviceSecret() { return StoredId("push-secret", S().pushSecret); }

float DisplayDensity() { return S().density; }
void SetDisplayDensity(float dpi) { S().density = dpi; }

}  // namespace brenvik::AppPaths
