#pragma once
// Base64 text to bytes (catalogue pictures arrive as Base64).
#include <optional>
#include <string>

namespace brenvik {
// The bytes of a Base64 text (line breaks allowed); nullopt when it is not Base64.
std::optional<std::string> DecodeBase64(const std::string& text);
}  // namespace brenvik
