// Headless drawing: what the software renderer puts on the screen, read back pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/canvas_group.h"
#include "platform/graphic.h"
#include "platform/image.h"
#include "platform/layout_pass.h"
#include "platform/rect_mask.h"
#include "platform/rect_transform.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/sdl_renderer.h"
#include "platform/text.h"
#include "platform/texture.h"

namespace brenvik {
namespace {

// A thick line from the left-bottom to the right-top corner of its rectangle, as the
// connecting line on the wheel draws itself: a custom mesh of two triangles.
struct ThickLine : Graphic {
    // Distance from the centre line to each edge, so 20 gives a band 40 units wide.
    float thickness = 20;
    void OnPopulateMesh(MeshBuilder& mb) override {
        Rect r = transform().rect();
        Vector2 a{r.xMin(), r.yMin()}, b{r.xMax(), r.yMax()};
        Vector2 d = (b - a).Normalized();
        // The direction turned a quarter clockwise, still of unit length. For a line rising at 45
        // degrees it points down and to the right, so subtracting it gives the upper edge and
        // adding it the lower one.
        Vector2 n{d.y, -d.x};
        mb.AddVert(a - n * thickness, color);
        mb.AddVert(b - n * thickness, color);
        mb.AddVert(b + n * thickness, color);
        mb.AddVert(a + n * thickness, color);
        // The vertices go round the outline in order, and both triangles share the diagonal from 0
        // to 2. Reordering the vertices without the indices would leave a gap or an overlap.
        mb.AddTriangle(0, 1, 2);
        mb.AddTriangle(2, 3, 0);
    }
};

struct RenderFixture {
    Scene scene;
    std::unique_ptr<SdlRenderer> renderer;
    ScreenMapping mapping{540, 960};  // half the reference canvas: 0.5 px per unit
    RenderFixture() {
        std::string error;
        renderer = SdlRenderer::CreateHeadless(mapping.screenWidth, mapping.screenHeight, &error);
        EXPECT_NE(renderer, nullptr) << error;
        scene.SetCanvasSize(mapping.canvasSize());
        renderer->SetClearColor({0, 0, 0.2f, 1});
    }
    // An object whose bottom-left corner is at canvas (x, y).
    GameObject& Place(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        // With anchors and pivot at the bottom-left, position and size are the rectangle itself.
        // Given a parent, x and y count from that parent's bottom-left corner.
        o.transform().SetAnchor({0, 0});
        o.transform().pivot = {0, 0};
        o.transform().anchoredPosition = {r.x, r.y};
        o.transform().sizeDelta = {r.width, r.height};
        return o;
    }
    SdlRenderer::Capture Frame() {
        // Layout must come first, since drawing reads the rectangles it settles; the pixels are
        // read back once the frame has been presented.
        RunLayout(scene);
        renderer->BeginFrame();
        DrawScene(scene, *renderer, mapping);
        renderer->Present();
        return renderer->CaptureRGBA();
    }
    // Screen pixel at a canvas point.
    static Color At(const SdlRenderer::Capture& cap, float cx, float cy) {
        // Canvas y runs up and capture rows run down, hence the flip; halving follows the 0.5 px
        // per unit. Canvas (250, 1600) becomes pixel (125, 160).
        return cap.At(static_cast<int>(cx / 2), static_cast<int>((1920 - cy) / 2));
    }
};

// Alpha is not compared. The tolerance is a little under 8 steps of a 0 to 255 channel, which
// leaves room for rounding in blending and scaling.
void ExpectColor(Color actual, Color expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 0.03f) << where;
    EXPECT_NEAR(actual.g, expected.g, 0.03f) << where;
    EXPECT_NEAR(actual.b, expected.b, 0.03f) << where;
}

TEST(HeadlessDrawing, RectangleThickMeshAndTextAppearWhereTheyWereDrawn) {
    RenderFixture f;
    ASSERT_NE(f.renderer, nullptr);
    const Color background{0, 0, 0.2f, 1};
    f.Place("red", {100, 1500, 300, 200}).AddComponent<Image>().color = {1, 0, 0, 1};
    // Runs from (100, 200) to (900, 1000), so its midpoint is (500, 600). The two background
    // samples lie more than 200 units from the centre line, far beyond the band's 20.
    auto& line = f.Place("line", {100, 200, 800, 800}).AddComponent<ThickLine>();
    line.color = {0, 1, 0, 1};
    GameObject& label = f.Place("label", {500, 1500, 500, 200});
    auto& text = label.AddComponent<Text>();
    text.text = "HHHH";
    text.fontSize = 150;
    text.fontStyle = FontStyle::Bold;
    text.color = Color::White();
    text.alignment = TextAnchor::MiddleCenter;

    auto cap = f.Frame();
    ASSERT_EQ(cap.width, 540);
    ExpectColor(RenderFixture::At(cap, 250, 1600), {1, 0, 0, 1}, "inside the rectangle");
    ExpectColor(RenderFixture::At(cap, 50, 1600), background, "left of the rectangle");
    ExpectColor(RenderFixture::At(cap, 250, 1750), background, "above the rectangle");
    ExpectColor(RenderFixture::At(cap, 500, 600), {0, 1, 0, 1}, "on the line");
    ExpectColor(RenderFixture::At(cap, 880, 980), {0, 1, 0, 1}, "line near its end");
    ExpectColor(RenderFixture::At(cap, 700, 300), background, "below the line");
    ExpectColor(RenderFixture::At(cap, 300, 700), background, "above the line");

    // Text: a good share of the label's pixels are white glyph strokes, none outside it.
    int white = 0, total = 0;
    // The label covers rows 110 to 209 and columns 250 to 499, 25000 pixels. Softened glyph edges
    // may miss the 0.9 threshold, so the share of white is only bounded, between 10 and 70
    // percent.
    for (int y = (1920 - 1700) / 2; y < (1920 - 1500) / 2; ++y)
        for (int x = 500 / 2; x < 1000 / 2; ++x, ++total)
            if (cap.At(x, y).r > 0.9f && cap.At(x, y).g > 0.9f) ++white;
    EXPECT_GT(white, total / 10);
    EXPECT_LT(white, total * 7 / 10);
    ExpectColor(RenderFixture::At(cap, 1040, 1600), background, "right of the text");
}

TEST(HeadlessDrawing, GroupAlphaMasksAndSpritesChangeWhatIsDrawn) {
    RenderFixture f;
    ASSERT_NE(f.renderer, nullptr);
    // Over black, white at half alpha reads as exactly 0.5 in each channel, so the group's fading
    // can be checked directly.
    f.renderer->SetClearColor(Color::Black());
    GameObject& faded = f.Place("faded", {0, 0, 400, 400});
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = f.Place("inner", {0, 0, 400, 400}, &faded);
    inner.AddComponent<Image>().color = Color::White();

    GameObject& mask = f.Place("mask", {500, 0, 200, 200});
    mask.AddComponent<RectMask>();
    // Unclipped, this would cover x 500 to 1000 and y 0 to 500. The mask leaves x 500 to 700 and y
    // 0 to 200, and the samples at (800, 100) and (600, 300) test one cut edge each.
    f.Place("big", {0, 0, 500, 500}, &mask).AddComponent<Image>().color = {0, 0, 1, 1};

    // A 4x4 sprite, left half red, right half green, stretched over 400x200 units. (SDL's
    // software renderer mis-samples textures under 4 pixels wide when scaling them up.)
    std::uint8_t px[4 * 4 * 4];
    for (int i = 0; i < 16; ++i) {
        // Pixels are stored row by row, so the remainder by 4 is the column; columns 0 and 1 are
        // red.
        bool left = i % 4 < 2;
        px[i * 4] = left ? 255 : 0;
        px[i * 4 + 1] = left ? 0 : 255;
        px[i * 4 + 2] = 0;
        px[i * 4 + 3] = 255;
    }
    auto& sprite = f.Place("sprite", {100, 1000, 400, 200}).AddComponent<Image>();
    sprite.sprite = TextureFromPixels(4, 4, px);
    GameObject& disc = f.Place("disc", {600, 1000, 200, 200});
    auto& d = disc.AddComponent<Image>();
    // The radius is 100 around (700, 1100). The sample at (610, 1010) is inside the square but
    // about 127 units from the centre, so it must show the background.
    d.shape = Image::Shape::Circle;
    d.color = {1, 1, 0, 1};

    auto cap = f.Frame();
    ExpectColor(RenderFixture::At(cap, 200, 200), {0.5f, 0.5f, 0.5f, 1}, "half-faded white");
    ExpectColor(RenderFixture::At(cap, 600, 100), {0, 0, 1, 1}, "inside the mask");
    ExpectColor(RenderFixture::At(cap, 800, 100), Color::Black(), "clipped by the mask");
    ExpectColor(RenderFixture::At(cap, 600, 300), Color::Black(), "clipped above the mask");
    ExpectColor(RenderFixture::At(cap, 150, 1100), {1, 0, 0, 1}, "left half of the sprite");
    ExpectColor(RenderFixture::At(cap, 450, 1100), {0, 1, 0, 1}, "right half of the sprite");
    ExpectColor(RenderFixture::At(cap, 700, 1100), {1, 1, 0, 1}, "disc centre");
    ExpectColor(RenderFixture::At(cap, 610, 1010), Color::Black(), "outside the disc's corner");

    faded.GetComponent<CanvasGroup>()->alpha = 0;
    d.SetEnabled(false);
    // A capture is a copy of one frame, so the changes above need a new one to become visible.
    cap = f.Frame();
    ExpectColor(RenderFixture::At(cap, 200, 200), Color::Black(), "fully faded group");
    ExpectColor(RenderFixture::At(cap, 700, 1100), Color::Black(), "disabled graphic");

    auto dir = std::filesystem::temp_directory_path() / "brenvik_render_test";
    // Clears what an earlier run may have left if it stopped at a fatal check before its own
    // clean-up. The folder is then absent, so saving has to create it.
    std::filesystem::remove_all(dir);
    auto file = dir / "shot.png";
    // The area is in screen pixels with rows counted from the top. The sprite covers columns 50 to
    // 249 and rows 360 to 459, so this cut lies wholly in its red left half.
    ASSERT_TRUE(f.renderer->SavePNG(file.string(), {50, 400, 100, 60}));
    auto back = LoadTexture(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 100);
    EXPECT_EQ(back->height(), 60);
    ExpectColor(back->GetPixel(10, 10), {1, 0, 0, 1}, "saved picture shows the sprite");

    // Shared by path while held; a size to cover shrinks by one factor (never grows).
    EXPECT_EQ(LoadTexture(file), back);
    auto small = LoadTexture(file, 40, 12);
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, back);
    // Covering 40x12 needs factors of 0.4 and 0.2; the larger one is used for both sides, giving
    // 40x24.
    EXPECT_EQ(std::pair(small->width(), small->height()), std::pair(40, 24));
    ExpectColor(small->GetPixel(4, 4), {1, 0, 0, 1}, "a shrunk picture keeps its colours");
    auto big = LoadTexture(file, 400, 400);
    // Covering 400x400 would mean enlarging, so the picture keeps its own size.
    EXPECT_EQ(std::pair(big->width(), big->height()), std::pair(100, 60));
    // A paletted picture (as the shipped backgrounds are) is averaged box by box.
    SDL_Surface* paletted = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(paletted, nullptr);
    const SDL_Color colours[] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}};
    SDL_SetPaletteColors(paletted->format->palette, colours, 0, 4);
    const std::uint8_t indices[2][4] = {{0, 0, 2, 3}, {0, 0, 3, 2}};  // red | a black-white check
    // Copied row by row because the surface's pitch may be larger than the four bytes a row uses.
    for (int y = 0; y < 2; ++y)
        std::copy_n(indices[y], 4, static_cast<std::uint8_t*>(paletted->pixels) + y * paletted->pitch);
    auto palettedFile = dir / "paletted.png";
    ASSERT_EQ(IMG_SavePNG(paletted, palettedFile.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(paletted);
    // Each result pixel stands for a 2x2 box. The right box has two black and two white pixels, so
    // grey shows that palette colours were averaged; picking a single pixel would give black or
    // white.
    auto averaged = LoadTexture(palettedFile, 2, 1);
    ASSERT_NE(averaged, nullptr);
    EXPECT_EQ(std::pair(averaged->width(), averaged->height()), std::pair(2, 1));
    ExpectColor(averaged->GetPixel(0, 0), {1, 0, 0, 1}, "the red half");
    ExpectColor(averaged->GetPixel(1, 0), {0.5f, 0.5f, 0.5f, 1}, "the check averages to grey");

    // The id is compared instead of the pointer, since a new texture may be allocated at the
    // address the old one freed.
    const std::uint64_t uid = back->uid();
    back.reset();
    auto again = LoadTexture(file);
    EXPECT_NE(again->uid(), uid) << "a picture nothing holds is decoded afresh, not kept forever";
    std::filesystem::remove_all(dir);
}

// The soft rim of a rounded shape is one pixel wide, so where its vertices fall inside a pixel
// decides how the edge looks: a renderer that rounds them to whole pixels draws steps.
TEST(HeadlessDrawing, SoftEdgesKeepTheirSubPixelPlaceAndSharedEdgesBlendOnce) {
    std::string error;
    auto renderer = SdlRenderer::CreateHeadless(80, 40, &error);
    ASSERT_NE(renderer, nullptr) << error;
    renderer->SetClearColor(Color::Black());
    renderer->BeginFrame();
    const Color white = Color::White(), clear = Color::White().WithAlpha(0), half = Color::White().WithAlpha(0.5f);
    auto draw = [&](std::vector<DrawVertex> v, std::vector<int> idx, Texture* texture = nullptr) {
        renderer->DrawMesh(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), texture);
    };
    // A ramp from opaque at x = 10.25 to clear at x = 11.25, as a rim beside a solid part.
    draw({{{10.25f, 0}, white, {}}, {{11.25f, 0}, clear, {}}, {{11.25f, 20}, clear, {}}, {{10.25f, 20}, white, {}}},
         {0, 1, 2, 2, 3, 0});
    // A translucent diamond made of two triangles that share its vertical diagonal.
    draw({{{50, 2}, half, {}}, {{62, 14}, half, {}}, {{50, 26}, half, {}}, {{38, 14}, half, {}}}, {0, 1, 2, 2, 3, 0});
    // The same ramp over a red picture (as a category picture's rounded rim), from x = 70.25.
    std::vector<std::uint8_t> red(4 * 4 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    auto picture = TextureFromPixels(4, 4, red.data());
    draw({{{70.25f, 0}, white, {0, 0}}, {{71.25f, 0}, clear, {1, 0}}, {{71.25f, 20}, clear, {1, 1}},
          {{70.25f, 20}, white, {0, 1}}},
         {0, 1, 2, 2, 3, 0}, picture.get());
    renderer->Present();
    const auto cap = renderer->CaptureRGBA();
    ExpectColor(cap.At(70, 10), {0.75f, 0, 0, 1}, "the textured ramp's first pixel");
    ExpectColor(cap.At(71, 10), Color::Black(), "right of the textured ramp");
    struct Case {
        int x, y;
        float grey;
        const char* where;
    } cases[] = {
        {9, 10, 0, "left of the ramp"},
        {10, 10, 0.75f, "the ramp's first pixel, its centre a quarter pixel in"},
        {11, 10, 0, "right of the ramp"},
        {49, 14, 0.5f, "left of the shared edge"},
        {50, 14, 0.5f, "on the shared edge, blended once"},
        {50, 5, 0.5f, "on the shared edge near the top"},
        {37, 14, 0, "outside the diamond"},
    };
    for (const Case& c : cases) ExpectColor(cap.At(c.x, c.y), {c.grey, c.grey, c.grey, 1}, c.where);
}

// On a software renderer a picture's pixels live in one place, the renderer's own texture:
// what is written to them shows in the next frame, drawn as a blit or as triangles, and they
// stay readable after that renderer is gone.
TEST(HeadlessDrawing, APictureSharedWithTheSoftwareRendererOutlivesIt) {
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto picture = TextureFromPixels(2, 2, rgba);  // red green / blue white
    ASSERT_NE(picture, nullptr);
    picture->MarkModified();
    const Color white = Color::White();
    // The picture 1:1 at (0, 0) as a blit, and a triangle of its top-left half far right.
    auto draw = [&](SdlRenderer& r) {
        r.BeginFrame();
        const std::vector<DrawVertex> quad{
            {{0, 0}, white, {0, 0}}, {{2, 0}, white, {1, 0}}, {{2, 2}, white, {1, 1}}, {{0, 2}, white, {0, 1}}};
        const std::vector<int> two{0, 1, 2, 2, 3, 0};
        r.DrawMesh(quad.data(), 4, two.data(), 6, picture.get());
        const std::vector<DrawVertex> tri{
            {{10, 0}, white, {0, 0}}, {{30, 0}, white, {1, 0}}, {{10, 20}, white, {0, 1}}};
        const std::vector<int> one{0, 1, 2};
        r.DrawMesh(tri.data(), 3, one.data(), 3, picture.get());
        r.Present();
        return r.CaptureRGBA();
    };
    struct Case {
        int x, y;
        Color colour;
        const char* where;
    };
    auto expect = [&](const SdlRenderer::Capture& cap, std::vector<Case> cases, const char* when) {
        for (const Case& c : cases) {
            SCOPED_TRACE(when);
            ExpectColor(cap.At(c.x, c.y), c.colour, c.where);
        }
    };
    std::string error;
    auto first = SdlRenderer::CreateHeadless(40, 20, &error);
    ASSERT_NE(first, nullptr) << error;
    first->SetClearColor(Color::Black());
    expect(draw(*first),
           {{0, 0, {1, 0, 0, 1}, "blit, red"}, {1, 0, {0, 1, 0, 1}, "blit, green"}, {0, 1, {0, 0, 1, 1}, "blit, blue"},
            {11, 1, {1, 0, 0, 1}, "triangle, red corner"}, {11, 18, {0, 0, 1, 1}, "triangle, blue corner"}},
           "first drawn");
    ExpectColor(picture->GetPixel(1, 0), {0, 1, 0, 1}, "read back while shared");

    // A write through the picture's pixels, whatever their order, shows without a new upload.
    SDL_Surface* s = picture->surface();
    const auto bytes = picture->ChannelBytes();
    auto* green = static_cast<std::uint8_t*>(s->pixels) + 4;
    green[bytes[0]] = 255, green[bytes[1]] = 255, green[bytes[2]] = 0, green[bytes[3]] = 255;  // yellow
    picture->MarkModified();
    expect(draw(*first), {{1, 0, {1, 1, 0, 1}, "blit, now yellow"}, {28, 1, {1, 1, 0, 1}, "triangle, now yellow"}},
           "after the write");

    first.reset();
    ExpectColor(picture->GetPixel(1, 0), {1, 1, 0, 1}, "read back after the renderer went");
    ExpectColor(picture->GetPixel(0, 1), {0, 0, 1, 1}, "blue after the renderer went");
    auto second = SdlRenderer::CreateHeadless(40, 20, &error);
    ASSERT_NE(second, nullptr) << error;
    second->SetClearColor(Color::Black());
    expect(draw(*second), {{0, 0, {1, 0, 0, 1}, "blit, red"}, {1, 0, {1, 1, 0, 1}, "blit, yellow"},
                           {1, 1, {1, 1, 1, 1}, "blit, white"}, {11, 18, {0, 0, 1, 1}, "triangle, blue corner"}},
           "on a second renderer");
}

}  // namespace
}  // namespace brenvik
