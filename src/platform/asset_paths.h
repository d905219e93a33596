#pragma once
// The folders the game's shipped content is read from, in order: a relative asset path
// ("levels/sunrise/dawn/001.json") resolves to the first folder that holds it. The game uses
// the source assets and the build's generated assets (the dictionary); --assets DIR replaces
// both.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brenvik {

using AssetRoots = std::vector<std::filesystem::path>;

// The existing file for an asset path in the first root that holds it (an absolute path is
// taken as it is); nullopt when none does.
std::optional<std::filesystem::path> ResolveAsset(const AssetRoots& roots, const std::filesystem::path& rel);
// The bytes of an asset; nullopt when no root holds it or it cannot be read.
std::optional<std::string> ReadAsset(const AssetRoots& roots, const std::filesystem::path& rel);

// The process's asset roots, set once at start-up.
namespace AssetPaths {
void SetRoots(AssetRoots roots);
const AssetRoots& Roots();
inline std::optional<std::filesystem::path> Resolve(const std::filesystem::path& rel) {
    return ResolveAsset(Roots(), rel);
}
}  // namespace AssetPaths

}  // namespace brenvik
