/*
 * Fills the four addresses from config/game.json in one go; a file that is absent or does not
 * parse gives the same empty links as one without the keys, and the caller is not told which it
 * was.
 */
#include "shell/shell_links.h"

#include "platform/json_reader.h"

namespace brenvik {

ShellLinks ShellLinks::Load(const AssetRoots& roots) {
    ShellLinks links;
    std::optional<std::string> text = ReadAsset(roots, "config/game.json");
    std::optional<Json> json = text ? JsonReader::Parse(*text) : std::nullopt;
    if (!json) return links;
    links.playStoreLink = JsonReader::Str(*json, "playStoreLink");
    links.appStoreLink = JsonReader::Str(*json, "appStoreLink");
    links.privacyPolicyUrl = JsonReader::Str(*json, "privacyPolicyUrl");
    links.reviewUrl = JsonReader::Str(*json, "reviewUrl");
    return links;
}

}  // namespace brenvik
