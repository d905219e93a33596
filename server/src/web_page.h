#pragma once
// The browser build of the game at /play/ (brenvik-server --web DIR, DIR being `make web`'s
// build-web/), so the page and the API it calls share one origin and need no cross-origin
// requests. /play/ is the page itself; /play/NAME is a file of DIR by its plain name (no
// folders, nothing outside DIR). A NAME.gz beside a file is sent instead, gzip-encoded, to
// browsers that accept gzip; the page and its script are compressed on the fly as every text
// answer is. /play/online.json holds the online settings of the page (client_settings.h).
#include <httplib.h>

#include "settings.h"

namespace brenvik::server {

// Serves settings.webDir and the page's online settings.
void AddWebPage(httplib::Server& http, const ServerSettings& settings);

}  // namespace brenvik::server
