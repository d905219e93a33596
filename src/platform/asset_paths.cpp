/*
 * Looks for an asset under each root in turn, so a file in an earlier root hides one of the same
 * relative path in a later root. ReadAsset resolves first and then reads; the process-wide root
 * list is separate from both and is passed in by callers.
 */
#include "platform/asset_paths.h"

#include "platform/file_util.h"

namespace brenvik {
namespace fs = std::filesystem;

std::optional<fs::path> ResolveAsset(const AssetRoots& roots, const fs::path& rel) {
    // With an error code, a missing or inaccessible root counts as no match instead of throwing,
    // and the search goes on.
    std::error_code ec;
    if (rel.is_absolute()) return fs::is_regular_file(rel, ec) ? std::optional(rel) : std::nullopt;
    for (const fs::path& root : roots) {
        fs::path p = root / rel;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> ReadAsset(const AssetRoots& roots, const fs::path& rel) {
    auto path = ResolveAsset(roots, rel);
    if (!path) return std::nullopt;
    return ReadFile(*path);
}

namespace AssetPaths {
namespace {
AssetRoots& RootList() {
    static AssetRoots roots;
    return roots;
}
}  // namespace

void SetRoots(AssetRoots roots) { RootList() = std::move(roots); }
const AssetRoots& Roots() { return RootList(); }
}  // namespace AssetPaths

}  // namespace brenvik
