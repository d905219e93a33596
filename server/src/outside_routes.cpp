// Stand-ins for the outside services the game calls, so local play and tests need no
// internet: the public-IP echo, IP geolocation from the settings' table, connectivity.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "request_helpers.h"
#include "routes.h"

namespace brenvik::server {

std::string CallerAddress(const HttpRequest& req, const ServerSettings& settings) {
    const auto& trusted = settings.trustedProxies;
    if (std::find(trusted.begin(), trusted.end(), req.remoteAddr) == trusted.end() ||
        !req.HasHeader("X-Forwarded-For"))
        return req.remoteAddr;
    // The hop the trusted proxy itself saw is the last one in the list.
    std::string chain = req.Header("X-Forwarded-For");
    size_t comma = chain.rfind(',');
    std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    return last.empty() ? req.remoteAddr : last;
}

void AddOutsideRoutes(HttpRoutes& http, ServerContext& ctx) {
    http.Get("/ip", [&ctx](const HttpRequest& req, HttpResponse& res) {
        res.SetContent(CallerAddress(req, ctx.settings), "text/plain");
    });
    http.Get(R"(/geo/(.*))", [&ctx](const HttpRequest& req, HttpResponse& res) {
        std::string address = req.matches[1];
        if (address.empty()) address = CallerAddress(req, ctx.settings);
        auto country = ctx.geo.CountryOf(address);
        if (!country) {
            SendJson(res, 400, {{"status", "fail"}, {"message", "invalid query"}});
            return;
        }
        SendJson(res, 200, {{"status", "success"}, {"countryCode", *country}, {"query", address}});
    });
    http.Get("/connectivity", [](const HttpRequest&, HttpResponse& res) {
        res.SetContent("ok", "text/plain");
    });
}

}  // namespace brenvik::server
