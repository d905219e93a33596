#pragma once
// The web addresses the shell hands out: the store pages named in the share text, the
// privacy policy and the review page. Settings of config/game.json; absent keys stay empty.
#include <string>

#include "platform/asset_paths.h"

namespace brenvik {

struct ShellLinks {
    std::string playStoreLink;
    std::string appStoreLink;
    std::string privacyPolicyUrl;
    std::string reviewUrl;

    static ShellLinks Load(const AssetRoots& roots);
};

}  // namespace brenvik
