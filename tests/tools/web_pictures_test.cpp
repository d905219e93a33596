// The browser build's picture copies: page-sized, dither averaged away, JPEG only where no
// pixel is transparent, names kept, and a second run leaves what is up to date.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path path = fs::temp_directory_path() / ("brenvik-web-pictures-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

// A w x h picture: a black and white checkerboard (a dither at its finest), or a red square
// on a transparent ground.
void WritePicture(const fs::path& file, int w, int h, bool transparent) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            const bool inside = x > w / 4 && x < 3 * w / 4 && y > h / 4 && y < 3 * h / 4;
            const Uint8 v = (x + y) % 2 ? 255 : 0;
            if (transparent) p[0] = 255, p[1] = 0, p[2] = 0, p[3] = inside ? 255 : 0;
            else p[0] = p[1] = p[2] = v, p[3] = 255;
        }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
}

std::string Magic(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    return head;
}

// The pixel at (x, y) as RGBA.
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

int RunTool(const fs::path& in, const fs::path& out, const std::string& more = "") {
    const std::string cmd = std::string(BRENVIK_WEB_PICTURES) + " --in " + in.string() + " --out " +
                            out.string() + " " + more + " 2>/dev/null";
    return std::system(cmd.c_str());
}

TEST(WebPictures, ScalesToThePageAveragingTheDitherKeepsTransparencyAndSkipsWhatIsUpToDate) {
    Folder dir;
    const fs::path in = dir.path / "images", out = dir.path / "web-images";
    fs::create_directories(in);
    WritePicture(in / "background.png", 1080, 1920, false);
    WritePicture(in / "icon.png", 256, 256, true);
    WritePicture(in / "small.png", 300, 200, false);
    ASSERT_EQ(RunTool(in, out), 0);

    // The background: 720 wide in its own shape, JPEG, grey where the checkerboard was.
    const std::string jpeg = "\xFF\xD8\xFF";
    EXPECT_EQ(Magic(out / "background.png").substr(0, 3), jpeg);
    SDL_Surface* bg = IMG_Load((out / "background.png").c_str());
    ASSERT_NE(bg, nullptr) << IMG_GetError();
    EXPECT_EQ(bg->w, 720);
    EXPECT_EQ(bg->h, 1280);
    for (auto [x, y] : {std::pair{10, 10}, std::pair{360, 640}, std::pair{711, 1270}}) {
        SDL_Color c = PixelAt(bg, x, y);
        EXPECT_NEAR(c.r, 127, 30) << x << "," << y;
    }
    SDL_FreeSurface(bg);

    // The icon keeps its transparent ground: still a PNG, not scaled (narrower than the page).
    EXPECT_EQ(Magic(out / "icon.png"), "\x89PNG");
    SDL_Surface* icon = IMG_Load((out / "icon.png").c_str());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, 256);
    EXPECT_EQ(PixelAt(icon, 5, 5).a, 0);
    EXPECT_EQ(PixelAt(icon, 128, 128).a, 255);
    SDL_FreeSurface(icon);

    SDL_Surface* small = IMG_Load((out / "small.png").c_str());
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->w, 300);
    SDL_FreeSurface(small);

    // Again: nothing is rewritten; a copy whose picture went away goes too.
    const auto stamp = fs::last_write_time(out / "background.png");
    fs::remove(in / "small.png");
    ASSERT_EQ(RunTool(in, out), 0);
    EXPECT_EQ(fs::last_write_time(out / "background.png"), stamp);
    EXPECT_FALSE(fs::exists(out / "small.png"));

    // Another quality makes every copy again, though each is newer than its picture.
    const auto size = fs::file_size(out / "background.png");
    ASSERT_EQ(RunTool(in, out, "--quality 20"), 0);
    EXPECT_LT(fs::file_size(out / "background.png"), size);

    // A folder without pictures is an error, not an empty package.
    fs::create_directories(dir.path / "empty");
    EXPECT_NE(RunTool(dir.path / "empty", dir.path / "out2"), 0);
}

}  // namespace
