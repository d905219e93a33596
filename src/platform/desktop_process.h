#pragma once
// Runs desktop helper programs (xdg-user-dir, xdg-open) with an argument list, never through a
// shell, so no argument can change what is run.
#include <optional>
#include <string>
#include <vector>

namespace brenvik::DesktopProcess {

// Runs argv[0] found on PATH, waits for it, and returns its standard output; nullopt when it
// cannot be started or exits with an error. Its standard error is discarded.
std::optional<std::string> Output(const std::vector<std::string>& argv);

// Starts argv[0] found on PATH without waiting for it. False when it cannot be started.
bool Launch(const std::vector<std::string>& argv);

}  // namespace brenvik::DesktopProcess
