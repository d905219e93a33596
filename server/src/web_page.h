#pragma once
// The browser build of the game at /play/ (brenvik-server --web DIR, DIR being `make web`'s
// build-web/), so the page and the API it calls share one origin and need no cross-origin
// requests. /play/ is the page itself; /play/NAME is one of the page's own files: a plain name
// (no folders) whose extension is in the served list (web_page.cpp), a regular file and not a
// symbolic link. Whatever else the build folder holds is not found. A packed copy beside a
// file (NAME.br, NAME.gz) is sent instead, encoded, to browsers that accept its encoding.
// Every file has a tag (ETag) and answers 304 to a browser that already holds it.
// /play/online.json holds the online settings of the page (client_settings.h).
#include "http_types.h"
#include "settings.h"

namespace brenvik::server {

// Serves settings.webDir and the page's online settings. Throws std::runtime_error when the
// folder is inside the data folder or holds it: the database, its log and the settings are
// never a web page's files.
void AddWebPage(HttpRoutes& http, const ServerSettings& settings);

}  // namespace brenvik::server
