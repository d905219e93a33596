#include "build_layout.h"

namespace fs = std::filesystem;

namespace brenvik::server {

fs::path BuildFolderOfExecutable() {
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return {};
    for (int up = 0; !dir.empty() && up <= 2; ++up, dir = dir.parent_path()) {
        std::error_code missing;  // a folder without the link is no error
        if (fs::is_directory(dir / "source-assets", missing)) return dir;
    }
    return {};
}

}  // namespace brenvik::server
