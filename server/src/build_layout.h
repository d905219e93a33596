#pragma once
// Where a development build keeps what the server seeds from: the build folder holds a link
// to the checkout's assets (source-assets), the assets it builds (assets/) and the level
// generator (tools/). The server runs from that folder, its tests and benchmarks from folders
// below it. Nothing of the checkout's path is compiled in, so a build works from any folder.

#include <filesystem>

namespace brenvik::server {

// The build folder at or up to two levels above the running executable that holds a
// source-assets link, or "" when there is none (an installed server).
std::filesystem::path BuildFolderOfExecutable();

}  // namespace brenvik::server
