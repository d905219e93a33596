#pragma once
// Whole-file reads and crash-safe writes. Every file the game writes goes through
// WriteFileAtomic: the bytes go to a temporary file beside the target, which is then renamed
// over it, so an interrupted write leaves the old file intact.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brenvik {

std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Creates missing parent folders. False (and a log line naming path) on failure, with the
// reason in *why when given; the old file is kept and no temporary file is left.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::string* why = nullptr);
// The temporary name WriteFileAtomic writes path's bytes to before renaming.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);
// Removes temporary files WriteFileAtomic left in folder when a process was killed mid-write
// (the names end in ".tmp-PID" of a process that no longer runs). Returns how many.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);
// Moves a file that could not be read out of the way ("name.broken-1", "-2", ...) so that it is
// never overwritten. Returns the new path, or empty when the move failed.
std::filesystem::path KeepAside(const std::filesystem::path& path);

}  // namespace brenvik
