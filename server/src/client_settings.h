#pragma once
// What a game needs to use this server: the API base, the outside services' URLs and the two
// client keys every game build carries. The desktop game reads them from DIR/client.json,
// with URLs under the server's base; the browser build reads them from /play/online.json,
// with URLs relative to the page, so the page talks to whichever address it was loaded from.
#include <nlohmann/json.hpp>
#include <string>

#include "settings.h"

namespace brenvik::server {

// base: "http://host:port" (no slash at the end), or ".." for the page at /play/.
nlohmann::ordered_json ClientSettings(const std::string& base, const ServerSettings& settings);

}  // namespace brenvik::server
