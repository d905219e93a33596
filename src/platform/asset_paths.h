#pragma once
// The folders the game's shipped content is read from, in order: a relative asset path
// ("levels/sunrise/dawn/001.json") resolves to the first root that holds it. By default the
// source assets and the build's generated assets (the dictionary); --assets DIR replaces both.
#include <filesystem>
#include <optional>
#include <vector>

namespace brenvik::AssetPaths {

void SetRoots(std::vector<std::filesystem::path> roots);
const std::vector<std::filesystem::path>& Roots();
// The existing file for a relative asset path; nullopt when no root has it.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& relative);

}  // namespace brenvik::AssetPaths
