#include "online/analytics.h"

#include "online/public_address.h"
#include "online/sign_in.h"
#include "online/web_url.h"
#include "platform/app_paths.h"
#include "platform/games_service.h"
#include "platform/settings_store.h"

namespace brenvik {

std::string Analytics::EventBody(const std::string& geo, const std::string& userId, const std::string& uniID,
                                 const std::string& eventName, const std::string& eventValue,
                                 const std::string& network) {
    Json body = Json::object();  // ordered: members keep the order they are set in
    body["geo"] = geo;
    body["uid"] = userId;
    body["oflid"] = uniID;
    body["ename"] = eventName;
    body["eval"] = eventValue;
    body["network"] = network;
    // Text that is not UTF-8 is replaced rather than failing the whole event.
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Analytics::sendEvent(const std::string& eventName, const std::string& eventValue) {
    if (!WebUrl::Configured() || WebRequests::Instance().offline()) return;  // nothing to send to
    // The address only serves to find the country (see GameParameters::getIP).
    auto stored = PublicAddress::Stored();
    if (stored || SettingsStore::Shared().HasKey("country")) {
        getCountryByIP(stored.value_or(""), eventName, eventValue);
        return;
    }
    WebRequests::Instance().Get(WebUrl::publicIpUrl, {},
                                Guard([this, eventName, eventValue](bool ok, const std::string& text) {
                                    auto address = ok ? PublicAddress::Parse(text) : std::nullopt;
                                    if (address) getCountryByIP(*address, eventName, eventValue);
                                }));
}

void Analytics::getCountryByIP(const std::string& ipaddress, const std::string& eventName,
                               const std::string& eventValue) {
    // Signed in: the analytics id, never the player id (events travel without a credential).
    std::string userId = GamesService::Shared().LocalPlayerId() == "0" ? "" : AppPaths::AnalyticsIdentifier();
    std::string device = AppPaths::DeviceUniqueIdentifier();
    // "ol" while signed in with the server (a token is held), "of" otherwise.
    std::string network = SignIn::isLoggedIn && !SignIn::token.empty() ? "ol" : "of";
    SettingsStore& settings = SettingsStore::Shared();
    if (settings.HasKey("country")) {
        SendAnalyticData(settings.GetString("country"), userId, device, eventName, eventValue, network);
        return;
    }
    WebRequests::Instance().Get(
        WebUrl::geoUrl + ipaddress, {},
        Guard([this, ipaddress, userId, device, eventName, eventValue, network](bool ok, const std::string& text) {
            if (auto country = PublicAddress::Geolocated(ipaddress, ok, text))
                SendAnalyticData(*country, userId, device, eventName, eventValue, network);
        }));
}

void Analytics::SendAnalyticData(const std::string& geo, const std::string& userId, const std::string& uniID,
                                 const std::string& eventName, const std::string& eventValue,
                                 const std::string& network) {
    std::string body = EventBody(geo, userId, uniID, eventName, eventValue, network);
    // The key is written only when a registration is answered successfully, so events sent before
    // that each post the token again.
    if (!SettingsStore::Shared().HasKey("isFcmSet")) setTkn();
    WebRequests::Instance().K_Post(WebUrl::saveEvent, body, {});
}

void Analytics::setTkn() {
    SettingsStore& settings = SettingsStore::Shared();
    std::string token = settings.GetString("fcmTkn", "null");
    // The first start's events come close together: one registration at a time.
    if (token == "null" || registeringToken_) return;
    registeringToken_ = true;
    WebRequests::Instance().Post(WebUrl::setTkn,
                                 {{"d", AppPaths::DeviceUniqueIdentifier()},
                                  {"tkn", token},
                                  {"userEmail", ""},
                                  {"geo", settings.GetString("country")}},
                                 Guard([this](bool ok, const std::string&) {
                                     registeringToken_ = false;
                                     if (ok) SettingsStore::Shared().SetString("isFcmSet", "true");
                                 }));
}

}  // namespace brenvik
