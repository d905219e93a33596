// House ads for the desktop game, which has no phone ad network: a creative per request
// (drawn by weight, or "no fill" at the fill rate's odds), its picture, the events players
// cause, and the consent configuration that says whether the caller is in the European
// Economic Area (from the geolocation table).
//
//   GET  /ads/creative?kind=banner|interstitial|reward
//        {"res":true,"response":"ok","creative":{"id","kind","caption","targetUrl","picture"}}
//        or {"res":false,"response":"nofill"}
//   GET  /ads/picture/ID          the creative's PNG
//   POST /ads/event               form: creative, event (impression|click|reward), d (device)
//   GET  /getconfig/pubvendors    {"is_request_in_eea_or_unknown": bool}
#include <random>
#include <set>

#include "request_helpers.h"
#include "routes.h"

namespace brenvik::server {
namespace {

// The member states of the European Economic Area.
const std::set<std::string>& EeaCountries() {
    static const std::set<std::string> countries = {
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
        "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO"};
    return countries;
}

double Draw() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

}  // namespace

void AddAdRoutes(HttpRoutes& http, ServerContext& ctx) {
    http.Get("/ads/creative", [&ctx](const HttpRequest& req, HttpResponse& res) {
        const std::string kind = req.Param("kind");
        if (!AdStore::IsKind(kind))
            return SendRefusal(res, 400, kBadRequest, "\"kind\" must be banner, interstitial or reward");
        std::optional<AdCreative> c;
        if (Draw() < ctx.ads.FillRate()) c = ctx.ads.Pick(kind, Draw());
        if (!c) return SendJson(res, 200, {{"res", false}, {"response", "nofill"}});
        SendJson(res, 200,
                 {{"res", true},
                  {"response", "ok"},
                  {"creative",
                   {{"id", c->id},
                    {"kind", c->kind},
                    {"caption", c->caption},
                    {"targetUrl", c->targetUrl},
                    {"picture", "/ads/picture/" + std::to_string(c->id)}}}});
    });

    http.Get(R"(/ads/picture/(\d{1,18}))", [&ctx](const HttpRequest& req, HttpResponse& res) {
        auto id = ParseInteger(req.matches[1], 1, 999999999999999999LL);
        auto picture = id ? ctx.ads.Picture(*id) : std::nullopt;
        if (!picture) return SendRefusal(res, 404, kBadRequest, "no such creative");
        res.SetHeader("Cache-Control", "max-age=86400");
        res.SetContent(*picture, "image/png");
    });

    http.Post("/ads/event", [&ctx](const HttpRequest& req, HttpResponse& res) {
        auto form = FormFields(req);
        auto creative = form ? Field(*form, "creative") : std::nullopt;
        auto event = form ? Field(*form, "event") : std::nullopt;
        auto device = form ? Field(*form, "d") : std::nullopt;
        auto id = creative ? ParseInteger(*creative, 1, 999999999999999999LL) : std::nullopt;
        if (!id || !event || !AdStore::IsEvent(*event))
            return SendRefusal(res, 400, kBadRequest,
                               "form fields \"creative\" (an id) and \"event\" (impression, click or reward) are required");
        std::string d = device.value_or("");
        if (d.size() > 512 || !IsUtf8(d)) return SendRefusal(res, 400, kBadRequest, "\"d\" is not a device id");
        std::string geo = ctx.geo.CountryOf(CallerAddress(req, ctx.settings)).value_or("");
        if (!ctx.ads.Record(*id, *event, d, geo))
            return SendRefusal(res, 404, kBadRequest, "no such creative for that event");
        SendJson(res, 200, {{"res", true}, {"response", "ok"}});
    });

    http.Get("/getconfig/pubvendors", [&ctx](const HttpRequest& req, HttpResponse& res) {
        auto country = ctx.geo.CountryOf(CallerAddress(req, ctx.settings));
        // An address the table cannot place counts as in the EEA.
        bool inEea = !country || country->empty() || EeaCountries().count(*country) > 0;
        SendJson(res, 200, {{"is_request_in_eea_or_unknown", inEea}});
    });
}

}  // namespace brenvik::server
