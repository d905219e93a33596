/*
 * Tries the names numbered 1 to 999 in turn, takes the first free one for the copy, and gives up
 * with an empty path as soon as a copy fails.
 */
#include "core/copy_aside.h"

#include <string>
#include <system_error>

#include "platform/log.h"

namespace brenvik {

std::filesystem::path CopyAside(const std::filesystem::path& path) {
    std::error_code ec;
    for (int i = 1; i < 1000; ++i) {
        std::filesystem::path target = path;
        target += ".broken-" + std::to_string(i);
        // An error in this check also reads as "not there", so the copy is then tried and reports
        // it.
        if (std::filesystem::exists(target, ec)) continue;
        // copy_options::none refuses an existing target, so a name taken meanwhile is not lost.
        std::filesystem::copy_file(path, target, std::filesystem::copy_options::none, ec);
        if (ec) {
            Log::Error("cannot keep a copy of " + path.string() + ": " + ec.message());
            return {};
        }
        Log::Warning("kept a copy of " + path.string() + " as " + target.string());
        return target;
    }
    Log::Error("cannot keep a copy of " + path.string() + ": no free name");
    return {};
}

}  // namespace brenvik
