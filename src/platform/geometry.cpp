#include "platform/geometry.h"

namespace brenvik {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::ParseHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 6 && n != 8) return std::nullopt;
    const size_t width = n == 3 ? 1 : 2;  // digits per channel
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / width; ++i) {
        int hi = HexDigit(text[i * width]), lo = HexDigit(text[i * width + width - 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

Color Color::FromHex(const char* text) { return text ? ParseHex(text).value_or(White()) : White(); }

}  // namespace brenvik
