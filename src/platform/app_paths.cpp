/*
 * Works out the data and cache folders from an override or the environment, creating them whenever
 * they are asked for. The override, version, density and device identifier share one State object,
 * built on first use. The identifier is read through the data folder, so SetDataDir has to come
 * before the first request for it to take effect there.
 */
#include "platform/app_paths.h"

#include <cstdlib>
#include <random>

#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik::AppPaths {
namespace fs = std::filesystem;
namespace {
struct State {
    fs::path dataDir;
    std::string version = "0.1.0";
    float density = 320;
    std::string deviceId;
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
    // The cached identifier belongs to the previous folder, so it is dropped and looked up again.
    S().deviceId.clear();
}

fs::path DataFolder() {
    return Ensure(S().dataDir.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : S().dataDir / "data");
}

fs::path CacheFolder() {
    return Ensure(S().dataDir.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache") : S().dataDir / "cache");
}

std::string AppVersion() { return S().version; }
void SetAppVersion(std::string version) { S().version = std::move(version); }

std::string DeviceUniqueIdentifier() {
    if (!S().deviceId.empty()) return S().deviceId;
    fs::path file = DataFolder() / "device-id";
    // Only the length is checked; a file of another size is replaced by a new identifier.
    if (auto text = ReadFile(file); text && text->size() == 32) return S().deviceId = *text;
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    WriteFileAtomic(file, id);
    return S().deviceId = id;
}

float DisplayDensity() { return S().density; }
void SetDisplayDensity(float dpi) { S().density = dpi; }

}  // namespace brenvik::AppPaths
