#include "platform/asset_paths.h"

namespace brenvik::AssetPaths {
namespace fs = std::filesystem;
namespace {
std::vector<fs::path>& RootList() {
    static std::vector<fs::path> roots;
    return roots;
}
}  // namespace

void SetRoots(std::vector<fs::path> roots) { RootList() = std::move(roots); }
const std::vector<fs::path>& Roots() { return RootList(); }

std::optional<fs::path> Resolve(const fs::path& relative) {
    std::error_code ec;
    if (relative.is_absolute()) return fs::exists(relative, ec) ? std::optional(relative) : std::nullopt;
    for (const fs::path& root : RootList()) {
        fs::path p = root / relative;
        if (fs::exists(p, ec)) return p;
    }
    return std::nullopt;
}

}  // namespace brenvik::AssetPaths
