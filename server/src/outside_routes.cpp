// Stand-ins for the outside services the game calls, so local play and tests need no
// internet: the public-IP echo, IP geolocation from the settings' table, connectivity.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "request_helpers.h"
#include "routes.h"

namespace brenvik::server {

std::string CallerAddress(const httplib::Request& req, const ServerSettings& settings) {
    const auto& trusted = settings.trustedProxies;
    if (std::find(trusted.begin(), trusted.end(), req.remote_addr) == trusted.end() ||
        !req.has_header("X-Forwarded-For"))
        return req.remote_addr;
    // The hop the trusted proxy itself saw is the last one in the list.
    std::string chain = req.get_header_value("X-Forwarded-For");
    size_t comma = chain.rfind(',');
    std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    return last.empty() ? req.remote_addr : last;
}

void AddOutsideRoutes(httplib::Server& http, ServerContext& ctx) {
    http.Get("/ip", [&ctx](const httplib::Request& req, httplib::Response& res) {
        res.set_content(CallerAddress(req, ctx.settings), "text/plain");
    });
    http.Get(R"(/geo/(.*))", [&ctx](const httplib::Request& req, httplib::Response& res) {
        std::string address = req.matches[1];
        if (address.empty()) address = CallerAddress(req, ctx.settings);
        auto country = ctx.geo.CountryOf(address);
        if (!country) {
            SendJson(res, 400, {{"status", "fail"}, {"message", "invalid query"}});
            return;
        }
        SendJson(res, 200, {{"status", "success"}, {"countryCode", *country}, {"query", address}});
    });
    http.Get("/connectivity", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
}

}  // namespace brenvik::server
