#include "online/public_address.h"

#include <arpa/inet.h>

#include "platform/json_reader.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace brenvik::PublicAddress {

std::optional<std::string> Parse(std::string_view text) {
    const char* space = " \t\r\n\v\f";
    size_t b = text.find_first_not_of(space);
    if (b == std::string_view::npos) return std::nullopt;
    std::string address(text.substr(b, text.find_last_not_of(space) - b + 1));
    unsigned char bytes[16];
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1 || inet_pton(AF_INET6, address.c_str(), bytes) == 1)
        return address;
    return std::nullopt;
}

std::optional<std::string> Stored() {
    SettingsStore& settings = SettingsStore::Shared();
    if (!settings.HasKey("publicIp")) return std::nullopt;
    auto address = Parse(settings.GetString("publicIp"));
    if (!address) {
        Log::Warning("the stored public address is not an address; it is looked up again");
        settings.DeleteKey("publicIp");
    }
    return address;
}

std::optional<std::string> Geolocated(const std::string& address, bool ok, const std::string& body) {
    SettingsStore& settings = SettingsStore::Shared();
    auto doc = ok ? JsonReader::Parse(body) : std::nullopt;
    std::string country = doc ? JsonReader::Str(*doc, "countryCode") : "";
    if (country.empty()) {
        Log::Warning(std::string("no country found for the public address") +
                     (ok ? " (the answer holds none)" : "") + "; the next start looks again");
        if (settings.HasKey("publicIp") && Parse(settings.GetString("publicIp")) == address)
            settings.DeleteKey("publicIp");
        return std::nullopt;
    }
    settings.SetString("publicIp", address);
    settings.SetString("country", country);
    return country;
}

}  // namespace brenvik::PublicAddress
