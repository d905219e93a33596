#pragma once
// The format and pixel size a picture's header claims, read without decoding it. Pictures
// from outside (a catalogue row, a pack archive) are checked against limits before any pixels
// are allocated: a header of a few bytes can claim gigabytes of them.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace brenvik {

struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0;
    int height = 0;
};

// The header of PNG or JPEG data; nullopt for any other data, a header cut short, or a size
// of 0 (or beyond the int range).
std::optional<PictureHeader> ReadPictureHeader(const std::uint8_t* bytes, size_t size);

}  // namespace brenvik
