/*
 * Maps an address to a country by comparing 16-byte values against inclusive ranges. The
 * constructor turns single addresses, prefixes and dashed ranges into from and to pairs, and
 * CountryOf scans them in the order of the rules. ParseAddress brings IPv4 and IPv6 into one form,
 * so a single comparison serves both.
 */
#include "geo_table.h"

#include <arpa/inet.h>

#include <cstring>
#include <stdexcept>

namespace brenvik::server {

std::optional<Address> ParseAddress(const std::string& text) {
    Address a{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        a[10] = a[11] = 0xff;
        std::memcpy(a.data() + 12, &v4, 4);
        return a;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        std::memcpy(a.data(), &v6, 16);
        return a;
    }
    return std::nullopt;
}

GeoTable::GeoTable(const std::vector<GeoRule>& rules, std::string defaultCountry)
    : default_(std::move(defaultCountry)) {
    for (const GeoRule& rule : rules) {
        auto fail = [&] { return std::runtime_error("geo rule \"" + rule.range + "\" is not an address range"); };
        Range r;
        r.country = rule.country;
        size_t slash = rule.range.find('/'), dash = rule.range.find('-');
        if (slash != std::string::npos) {
            auto base = ParseAddress(rule.range.substr(0, slash));
            std::string bitsText = rule.range.substr(slash + 1);
            if (!base || bitsText.empty() || bitsText.find_first_not_of("0123456789") != std::string::npos)
                throw fail();
            int bits = std::stoi(bitsText);
            bool v4 = rule.range.find(':') == std::string::npos;
            if (bits > (v4 ? 32 : 128)) throw fail();
            // The IPv4 part starts after 96 bits of the mapped form, so /20 becomes 116.
            if (v4) bits += 96;
            r.from = r.to = *base;
            for (int i = bits; i < 128; ++i) {
                unsigned char mask = static_cast<unsigned char>(0x80 >> (i % 8));
                r.from[static_cast<size_t>(i / 8)] &= static_cast<unsigned char>(~mask);
                r.to[static_cast<size_t>(i / 8)] |= mask;
            }
        } else if (dash != std::string::npos) {
            auto from = ParseAddress(rule.range.substr(0, dash));
            auto to = ParseAddress(rule.range.substr(dash + 1));
            if (!from || !to || *to < *from) throw fail();
            r.from = *from;
            r.to = *to;
        } else {
            auto one = ParseAddress(rule.range);
            if (!one) throw fail();
            r.from = r.to = *one;
        }
        ranges_.push_back(r);
    }
}

std::optional<std::string> GeoTable::CountryOf(const std::string& address) const {
    auto a = ParseAddress(address);
    if (!a) return std::nullopt;
    // The first matching rule wins, so a narrow range must stand before a wider one that contains
    // it. Both ends belong to the range.
    for (const Range& r : ranges_)
        if (!(*a < r.from) && !(r.to < *a)) return r.country;
    return default_;
}

}  // namespace brenvik::server
