/*
 * Joins the given base to fixed paths for the five URLs and copies both keys from the settings, in
 * the order listed here.
 */
#include "client_settings.h"

namespace brenvik::server {

nlohmann::ordered_json ClientSettings(const std::string& base, const ServerSettings& settings) {
    return {
        {"api", base + "/api/"},
        {"publicIpUrl", base + "/ip"},
        {"geoUrl", base + "/geo/"},
        {"connectivityTestUrl", base + "/connectivity"},
        {"pushUrl", base + "/push/"},
        {"ivKey", settings.ivKey},
        {"pwdKey", settings.pwdKey},
    };
}

}  // namespace brenvik::server
