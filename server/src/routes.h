#pragma once
// Each feature adds its own routes; ServerApp calls every Add*Routes in turn. A new feature
// (house ads, a web page) brings its own file with one such function.
#include "http_types.h"

#include "server_context.h"

namespace brenvik::server {

// The game's API under /api/: authenticate, getGameParameters, getFile, saveProgress,
// getProgress, saveEvent, setTkn.
void AddApiRoutes(HttpRoutes& http, ServerContext& ctx);
// The outside services for local play: /ip, /geo/ADDRESS, /connectivity.
void AddOutsideRoutes(HttpRoutes& http, ServerContext& ctx);
// The desktop push channel: /push/register, /push/poll.
void AddPushRoutes(HttpRoutes& http, ServerContext& ctx);
// House ads: /ads/creative, /ads/picture/ID, /ads/event, /getconfig/pubvendors.
void AddAdRoutes(HttpRoutes& http, ServerContext& ctx);

// The caller's address: the peer, or the last X-Forwarded-For hop when the peer is a trusted
// proxy.
std::string CallerAddress(const HttpRequest& req, const ServerSettings& settings);

}  // namespace brenvik::server
