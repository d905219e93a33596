#pragma once
// The window's icon, shown by the desktop in its task bar and title bar.
#include <filesystem>

namespace brenvik {

class SdlRenderer;

// Sets the icon of the renderer's window from a PNG; false (and a log line) when there is no
// window or the picture cannot be read.
bool SetWindowIcon(SdlRenderer& renderer, const std::filesystem::path& png);

}  // namespace brenvik
