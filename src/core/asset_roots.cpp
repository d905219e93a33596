/*
 * Resolves a relative path by testing the folders in order for a regular file, and reads text
 * through that same look-up.
 */
#include "core/asset_roots.h"

#include <system_error>

#include "platform/file_util.h"

namespace brenvik {

std::optional<std::filesystem::path> ResolveAsset(const AssetRoots& roots, const std::string& rel) {
    for (const auto& root : roots) {
        std::error_code ec;
        std::filesystem::path p = root / rel;
        // With ec a failed check counts as a miss, not an exception.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> ReadAsset(const AssetRoots& roots, const std::string& rel) {
    auto path = ResolveAsset(roots, rel);
    if (!path) return std::nullopt;
    return ReadFile(*path);
}

}  // namespace brenvik
