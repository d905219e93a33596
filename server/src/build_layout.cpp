#include "build_layout.h"

namespace fs = std::filesystem;

namespace brenvik::server {

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path SourceAssetsBesideExecutable() {
    const fs::path dir = ExecutableDir();
    if (dir.empty()) return {};
    std::error_code ec;
    const fs::path assets = dir / "source-assets";
    return fs::is_directory(assets, ec) ? assets : fs::path();
}

}  // namespace brenvik::server
