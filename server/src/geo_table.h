#pragma once
// Address ranges to country codes, from the settings. Loopback, private and unknown
// addresses answer the default country.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "settings.h"

namespace brenvik::server {

using Address = std::array<unsigned char, 16>;  // IPv4 as IPv4-mapped IPv6
std::optional<Address> ParseAddress(const std::string& text);

class GeoTable {
public:
    // Throws std::runtime_error naming a rule that does not parse.
    GeoTable(const std::vector<GeoRule>& rules, std::string defaultCountry);
    // nullopt for text that is not an address.
    std::optional<std::string> CountryOf(const std::string& address) const;

private:
    struct Range {
        Address from, to;
        std::string country;
    };
    std::vector<Range> ranges_;
    std::string default_;
};

}  // namespace brenvik::server
