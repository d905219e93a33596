#pragma once
// The admin command's house-ad operations and the first-start seeding of our own creatives.
#include <filesystem>
#include <string>
#include <vector>

#include "server_context.h"

namespace brenvik::server {

// args: "ads", VERB, options. Prints what it did; throws std::runtime_error for bad input.
//   ads add --kind banner|interstitial|reward --picture FILE [--caption T] [--url U] [--weight N]
//   ads list | ads figures | ads fill [RATE]
int AdsAdmin(ServerContext& ctx, const std::vector<std::string>& args);

// Adds the creatives a folder's creatives.json lists (pictures beside it):
//   {"creatives": [{"kind": "banner", "picture": "x.png", "caption": "...", "url": "...", "weight": 2}]}
// Returns how many; a missing folder adds none.
int SeedHouseAds(ServerContext& ctx, const std::filesystem::path& dir);

// The repository's creatives (assets/ads), or "" in a build without them.
std::filesystem::path DefaultAdsSeedDir();

}  // namespace brenvik::server
