#pragma once
// Asset look-up over an ordered list of folders (the source assets folder first, then the
// build's generated assets). A relative path resolves to the first folder that holds it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brenvik {

using AssetRoots = std::vector<std::filesystem::path>;

std::optional<std::filesystem::path> ResolveAsset(const AssetRoots& roots, const std::string& rel);
// The text of an asset; nullopt when no folder holds it or it cannot be read.
std::optional<std::string> ReadAsset(const AssetRoots& roots, const std::string& rel);

}  // namespace brenvik
