#pragma once
// Unpacking a special pack's ZIP archive into its folder, refusing archives that could write
// anywhere else or fill the disk. The archive must hold every entry under one root folder
// named like the pack; entries with absolute paths, ".." parts, backslashes or symbolic links,
// an archive over 64 MiB (packed or unpacked) or one with more than 10,000 entries are refused
// as a whole. The pack is unpacked into a temporary folder beside the target and renamed into
// place, so a refused or broken archive leaves nothing behind.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace brenvik {

struct PackArchiveLimits {
    std::uint64_t maxBytes = 64ull * 1024 * 1024;
    std::uint64_t maxEntries = 10000;
};

namespace PackArchive {
// What is missing from an unpacked folder for it to be usable, or "" when nothing is.
using ContentCheck = std::function<std::string(const std::filesystem::path& unpacked)>;

// Extracts archive into parent/folder. Returns "" on success, otherwise why it was refused.
// check, when given, looks at the unpacked folder before it is moved into place; what it
// reports refuses the archive like any other fault.
std::string Extract(const std::filesystem::path& archive, const std::filesystem::path& parent,
                    const std::string& folder, PackArchiveLimits limits = {}, const ContentCheck& check = {});
}  // namespace PackArchive

}  // namespace brenvik
