/*
 * Keeps string pairs in one process-wide map: a repeated Set overwrites, and Get hands out a copy
 * that survives Clear.
 */
#include "platform/launch_extras.h"

namespace brenvik::LaunchExtras {
namespace {
std::map<std::string, std::string>& Extras() {
    // Built on first use, whatever the order of static initialisation.
    static std::map<std::string, std::string> extras;
    return extras;
}
}  // namespace

void Set(const std::string& key, const std::string& value) { Extras()[key] = value; }
std::optional<std::string> Get(const std::string& key) {
    auto it = Extras().find(key);
    if (it == Extras().end()) return std::nullopt;
    return it->second;
}
void Clear() { Extras().clear(); }

}  // namespace brenvik::LaunchExtras
