#pragma once
// Keeping a copy of a file that was read only in part.
#include <filesystem>

namespace brenvik {

// Copies the file beside itself ("name.broken-1", "-2", ...) and leaves the original in place,
// so that what could not be read survives the next write of the original. Returns the copy's
// path, or empty (and a log line) when no copy could be made.
std::filesystem::path CopyAside(const std::filesystem::path& path);

}  // namespace brenvik
