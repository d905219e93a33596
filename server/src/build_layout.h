#pragma once
// Where a development build keeps what the server seeds from: the build folder holds the
// server, a link to the checkout's assets (source-assets), the assets it builds (assets/) and
// the level generator (tools/). Nothing of the checkout's path is compiled in, so a build
// works from any folder; a file absent here leaves its setting empty.

#include <filesystem>

namespace brenvik::server {

// The folder of the running executable ("" when it cannot be told).
std::filesystem::path ExecutableDir();

// The checkout's assets as the build folder links them, or "" when there is no link.
std::filesystem::path SourceAssetsBesideExecutable();

}  // namespace brenvik::server
