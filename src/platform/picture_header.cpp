#include "platform/picture_header.h"

#include <climits>
#include <cstring>

namespace brenvik {
namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
unsigned BigEndian16(const std::uint8_t* p) { return (unsigned{p[0]} << 8) | p[1]; }

std::optional<PictureHeader> Sized(PictureHeader::Format format, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) return std::nullopt;
    return PictureHeader{format, static_cast<int>(width), static_cast<int>(height)};
}

// The first chunk of a PNG is IHDR: width and height, 4 bytes each, big-endian.
std::optional<PictureHeader> Png(const std::uint8_t* b, size_t size) {
    if (size < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return std::nullopt;
    return Sized(PictureHeader::Format::Png, BigEndian32(b + 16), BigEndian32(b + 20));
}

// Markers up to the first start-of-frame, which holds the height and then the width. A scan
// (or the end) before any frame is a picture without a size.
std::optional<PictureHeader> Jpeg(const std::uint8_t* b, size_t size) {
    size_t i = 2;
    while (i < size) {
        if (b[i] != 0xFF) return std::nullopt;
        while (i < size && b[i] == 0xFF) ++i;  // fill bytes
        if (i >= size) return std::nullopt;
        const std::uint8_t marker = b[i++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA || i + 2 > size) return std::nullopt;
        const unsigned length = BigEndian16(b + i);
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || i + 7 > size) return std::nullopt;
            return Sized(PictureHeader::Format::Jpeg, BigEndian16(b + i + 5), BigEndian16(b + i + 3));
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(const std::uint8_t* bytes, size_t size) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes) return std::nullopt;
    if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) return Png(bytes, size);
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return Jpeg(bytes, size);
    return std::nullopt;
}

}  // namespace brenvik
