#pragma once
// The one rule for special-pack names, used by the game (which unpacks a pack into the folder
// its catalogue name gives) and by the server's admin (which refuses a name no game could
// open). Header-only and standard C++ only, so that both build it without linking each other.
//
// The folder is the name without spaces, lower-cased (A-Z only). It must be a plain name:
// letters, digits, "-", "_", "." and UTF-8 letters, 1 to 100 bytes, not starting with ".".
#include <cstddef>
#include <string>
#include <string_view>

namespace brenvik::PackName {

inline constexpr std::size_t kMaxFolderBytes = 100;

// The folder a catalogue name gives, whether or not it is usable.
inline std::string Folder(std::string_view itemName) {
    std::string folder;
    for (char c : itemName) {
        if (c == ' ') continue;
        folder += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folder;
}

// Why a game cannot open a pack of this catalogue name, or "" when it can.
inline std::string Problem(std::string_view itemName) {
    const std::string folder = Folder(itemName);
    if (folder.empty()) return "it has nothing but spaces";
    if (folder.size() > kMaxFolderBytes) return "its folder name is longer than 100 bytes";
    if (folder[0] == '.') return "its folder name \"" + folder + "\" starts with \".\"";
    for (unsigned char c : folder) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c >= 0x80;
        if (plain) continue;
        const std::string what =
            c < 0x20 || c == 0x7f ? "a control character" : std::string("\"") + static_cast<char>(c) + "\"";
        return "it holds " + what + "; a pack name may hold only letters, digits, spaces, \"-\", \"_\" and \".\"";
    }
    return "";
}

}  // namespace brenvik::PackName
