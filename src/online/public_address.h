#pragma once
// The player's public address and the country found for it, shared by the start-up parameter
// chain and the analytics channel. An echo answer is trusted only when it is an address: a
// captive portal answers every path with a page, and a stored page would break every later
// geolocation. The address is stored only together with the country a geolocation found for
// it; until then each start looks again.
#include <optional>
#include <string>
#include <string_view>

namespace brenvik::PublicAddress {

// The address of an echo answer, trimmed of white space; nullopt unless it is an IPv4 or IPv6
// address.
std::optional<std::string> Parse(std::string_view text);
// The stored address ("publicIp") when it is one; a stored text that is not (kept by an
// earlier version) is removed, so that the echo is asked again.
std::optional<std::string> Stored();
// The country of a geolocation answer for address, or nullopt. On success the address and the
// country are stored; on a failure the address is dropped from the settings when it was the
// stored one.
std::optional<std::string> Geolocated(const std::string& address, bool ok, const std::string& body);

}  // namespace brenvik::PublicAddress
