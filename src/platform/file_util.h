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
// Creates missing parent folders. False (and a log line) on failure; the old file is kept.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// Moves a file that could not be read out of the way ("name.broken-1", "-2", ...) so that it is
// never overwritten. Returns the new path, or empty when the move failed.
std::filesystem::path KeepAside(const std::filesystem::path& path);

}  // namespace brenvik
