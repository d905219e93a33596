#pragma once
// The string extras the app was opened with (on a phone, those of the notification that was
// tapped; on a desktop, --push-title and --push-msg on the command line).
#include <map>
#include <optional>
#include <string>

namespace brenvik::LaunchExtras {
void Set(const std::string& key, const std::string& value);
std::optional<std::string> Get(const std::string& key);
void Clear();
}  // namespace brenvik::LaunchExtras
