// Pictures from outside are PNG or JPEG within a size limit, checked before any pixels are
// allocated: a 69-byte PNG that claims 30000x30000 pixels once made the special-pack list ask
// for 3.6 GB.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_util.h"
#include "platform/picture_header.h"
#include "platform/texture.h"

namespace brenvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

// A PNG whose header claims width x height over a few bytes of pixel data (the checksums are
// left 0: such a picture must be refused before anything reads further than its header).
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&b](const char* type, const Bytes& data) {
        Put32(b, static_cast<std::uint32_t>(data.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        b.insert(b.end(), typed.begin(), typed.end());
        Put32(b, 0);
    };
    Bytes ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", Bytes(16, 0));
    chunk("IEND", {});
    return b;
}

// A JPEG's markers up to a baseline frame header of height x width (no scan follows).
Bytes JpegClaiming(unsigned width, unsigned height) {
    return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F', 0xFF, 0xFF, 0xC0, 0x00, 0x0B, 0x08,
            static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
            static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 0x01, 0x01, 0x11, 0x00};
}

TEST(PictureLimits, HeadersGiveFormatAndSizeWithoutDecoding) {
    auto png = PngClaiming(30000, 20000);
    auto h = ReadPictureHeader(png.data(), png.size());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->format, PictureHeader::Format::Png);
    EXPECT_EQ(h->width, 30000);
    EXPECT_EQ(h->height, 20000);

    auto jpeg = JpegClaiming(640, 480);
    h = ReadPictureHeader(jpeg.data(), jpeg.size());
    ASSERT_TRUE(h) << "the frame header after an application segment and fill bytes";
    EXPECT_EQ(h->format, PictureHeader::Format::Jpeg);
    EXPECT_EQ(h->width, 640);
    EXPECT_EQ(h->height, 480);

    const Bytes refused[] = {
        {},
        {'B', 'M', 0, 0, 0, 0},                                   // another format
        Bytes(png.begin(), png.begin() + 20),                      // cut inside IHDR
        PngClaiming(0, 10),                                        // no pixels
        PngClaiming(0x80000000u, 1),                               // beyond int
        JpegClaiming(100, 0),                                      // height given later: no size
        Bytes(jpeg.begin(), jpeg.begin() + 14),                    // cut inside the frame header
        {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02},                      // a scan before any frame
        {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00},                      // a length below 2
    };
    for (const Bytes& b : refused) EXPECT_FALSE(ReadPictureHeader(b.data(), b.size())) << b.size() << " bytes";
}

TEST(PictureLimits, OversizedOrForeignPicturesAreRefusedAndSoundOnesDecode) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    for (const Bytes& b : {PngClaiming(30000, 30000), PngClaiming(8193, 10), PngClaiming(4097, 4097),
                           JpegClaiming(60000, 60000)}) {
        EXPECT_EQ(LoadTextureFromMemory(b.data(), b.size()), nullptr);
        EXPECT_FALSE(PictureDecodes(b.data(), b.size()));  // the check a creative passes first
    }

    // A BMP decodes in the library, but pictures from outside are PNG or JPEG only.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    auto dir = std::filesystem::temp_directory_path() / ("brenvik-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SDL_SaveBMP(s, (dir / "small.bmp").c_str());
    SDL_FreeSurface(s);
    EXPECT_EQ(LoadTexture(dir / "small.bmp"), nullptr);

    // The same checks hold for a picture read from a file (a pack's background).
    auto huge = PngClaiming(30000, 30000);
    std::ofstream(dir / "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(huge.data()),
                                                              static_cast<std::streamsize>(huge.size()));
    EXPECT_EQ(LoadTexture(dir / "huge.png"), nullptr);

    auto sea = ReadFile(std::filesystem::path(BRENVIK_FIXTURES) / "online" / "sealife" / "sea.png");
    ASSERT_TRUE(sea);
    auto tex = LoadTextureFromMemory(sea->data(), sea->size());
    ASSERT_NE(tex, nullptr);
    EXPECT_GT(tex->width(), 0);
    EXPECT_TRUE(PictureDecodes(sea->data(), sea->size()));
    EXPECT_FALSE(PictureDecodes(sea->data(), sea->size() / 2)) << "a picture cut short does not decode";
    EXPECT_NE(LoadTexture(std::filesystem::path(BRENVIK_FIXTURES) / "online" / "sealife" / "sea.png"), nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace brenvik
