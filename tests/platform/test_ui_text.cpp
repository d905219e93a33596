// Text meshes (the six-vertices-per-character contract, wrapping, best fit), events and curves.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation_curve.h"
#include "platform/event.h"
#include "platform/font.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"

namespace brenvik {
namespace {

struct TextFixture {
    Scene scene;
    Text* text;
    TextFixture(const std::string& s, Vector2 size, int fontSize = 50) {
        GameObject& o = scene.CreateObject("text");
        o.transform().sizeDelta = size;
        text = &o.AddComponent<Text>();
        text->text = s;
        text->fontSize = fontSize;
    }
    const MeshBuilder& Mesh() { return text->GetMesh(); }
};

TEST(TextMesh, SixVerticesPerCharacterInPreviewOrderWithBlankQuadsForSpaces) {
    TextFixture f("AB C", {600, 100});
    const MeshBuilder& mb = f.Mesh();
    ASSERT_EQ(mb.currentVertCount(), 4 * 6);
    for (int k = 0; k < 4; ++k) {
        const Vector2 tl = mb.vertex(6 * k).position, tr = mb.vertex(6 * k + 1).position,
                      br = mb.vertex(6 * k + 2).position, bl = mb.vertex(6 * k + 4).position;
        EXPECT_EQ(mb.vertex(6 * k + 3).position, br) << k;
        EXPECT_EQ(mb.vertex(6 * k + 5).position, tl) << k;
        EXPECT_EQ(tl.y, tr.y) << k;
        EXPECT_EQ(bl.y, br.y) << k;
        EXPECT_EQ(tl.x, bl.x) << k;
        EXPECT_EQ(tr.x, br.x) << k;
        if (k == 2) {  // the space: nothing to draw
            EXPECT_EQ(tl, br);
        } else {
            EXPECT_GT(tr.x, tl.x) << k;
            EXPECT_GT(tl.y, bl.y) << k;
        }
    }
    // Triangles are the six vertices in order; the stream reads back the same list.
    std::vector<UIVertex> stream;
    mb.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 24u);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(stream[static_cast<size_t>(i)].position, mb.vertex(i).position);
    // Glyphs run left to right, with the space's pen between B and C.
    EXPECT_LT(mb.vertex(6).position.x, mb.vertex(18).position.x);
    EXPECT_GT(mb.vertex(12).position.x, mb.vertex(7).position.x - 1);
    EXPECT_LT(mb.vertex(12).position.x, mb.vertex(18).position.x);
    // Upper-left alignment: the first glyph starts near the left edge, below the top.
    EXPECT_NEAR(mb.vertex(0).position.x, -300, 8);
    EXPECT_LT(mb.vertex(0).position.y, 50);
    EXPECT_GT(mb.vertex(0).position.y, 0);

    f.text->text = "";
    EXPECT_EQ(f.Mesh().currentVertCount(), 0);
}

TEST(TextMesh, AlignmentCentresTheTextAndColourReachesEveryVertex) {
    TextFixture f("WORD", {600, 200});
    f.text->alignment = TextAnchor::MiddleCenter;
    f.text->color = {1, 0, 0, 0.5f};
    const MeshBuilder& mb = f.Mesh();
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const UIVertex& v : mb.vertices()) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
        EXPECT_EQ(v.color, (Color{1, 0, 0, 0.5f}));
    }
    EXPECT_NEAR((x0 + x1) / 2, 0, 3);
    EXPECT_NEAR((y0 + y1) / 2, 0, 6);
    // Changing the colour rebuilds the cached mesh.
    f.text->color = Color::White();
    EXPECT_EQ(f.Mesh().vertex(0).color, Color::White());
}

TEST(TextMesh, WrapsAtSpacesAndTruncatesLinesThatDoNotFit) {
    TextFixture f("ONE TWO THREE", {220, 1000});
    const MeshBuilder& mb = f.Mesh();
    ASSERT_EQ(mb.currentVertCount(), 13 * 6);
    EXPECT_GE(f.text->lineCount(), 2);
    // "TWO" starts a new line: its first glyph is at the left and lower than "ONE".
    const Vector2 one = mb.vertex(0).position, two = mb.vertex(4 * 6).position;
    EXPECT_NEAR(two.x, one.x, 6);
    EXPECT_LT(two.y, one.y - 40);
    float wrappedHeight = f.text->preferredHeight();
    EXPECT_GT(wrappedHeight, 100);
    f.text->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_LT(f.text->preferredHeight(), wrappedHeight / 1.5f);
    EXPECT_GT(f.text->preferredWidth(), 220);

    // Only one line fits in 70 units: the others keep six vertices each but draw nothing.
    f.text->horizontalOverflow = HorizontalWrapMode::Wrap;
    f.text->transform().sizeDelta = {220, 70};
    const MeshBuilder& cut = f.Mesh();
    ASSERT_EQ(cut.currentVertCount(), 13 * 6);
    EXPECT_NE(cut.vertex(0).position, cut.vertex(2).position);
    for (int i = 4 * 6; i < 13 * 6; i += 6)
        EXPECT_EQ(cut.vertex(i).position, cut.vertex(i + 2).position);
}

TEST(TextMesh, BestFitPicksTheLargestSizeThatFits) {
    TextFixture f("LETTERS", {300, 300}, 14);
    f.text->resizeTextForBestFit = true;
    f.text->resizeTextMinSize = 10;
    f.text->resizeTextMaxSize = 200;
    f.text->horizontalOverflow = HorizontalWrapMode::Overflow;
    f.Mesh();
    int size = f.text->fontSizeUsedForBestFit();
    EXPECT_GT(size, 40);
    EXPECT_LT(size, 120);
    // One step larger would not fit the width; the chosen size does.
    TextFixture check("LETTERS", {300, 300}, size);
    EXPECT_LE(check.text->preferredWidth(), 300);
    check.text->fontSize = size + 1;
    EXPECT_GT(check.text->preferredWidth(), 300 - 0.01f);
    // A box too small for the minimum keeps the minimum.
    f.text->transform().sizeDelta = {5, 5};
    f.Mesh();
    EXPECT_EQ(f.text->fontSizeUsedForBestFit(), 10);
}

TEST(TextMesh, GlyphsAreRasterisedAtTheScreenSizeWithoutMovingThem) {
    TextFixture f("A", {200, 200});
    Vector2 small = f.Mesh().vertex(0).position;
    const Texture* lowRes = f.text->mainTexture();
    ASSERT_NE(lowRes, nullptr);
    f.text->SetRenderScale(3);  // drawn three times larger on screen
    EXPECT_TRUE(f.text->verticesDirty());
    Vector2 big = f.Mesh().vertex(0).position;
    EXPECT_NE(f.text->mainTexture(), lowRes);  // another face, another atlas
    EXPECT_NEAR(big.x, small.x, 1.5f);
    EXPECT_NEAR(big.y, small.y, 1.5f);
    // Between whole sizes a ladder of raster sizes is used, so an animated scale reuses faces.
    f.text->SetRenderScale(3.13f);
    f.Mesh();
    f.text->SetRenderScale(3.15f);  // the same raster size: no rebuild
    EXPECT_FALSE(f.text->verticesDirty());
}

TEST(TextMesh, AZoomSharesAFewCoarseFacesAndTheRestingTextGetsItsExactOne) {
    Font::ReleaseIdleFaces(0, 0);
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    TextFixture f("Zoom", {600, 200}, 37);
    f.text->SetRenderScale(0.05f);
    f.Mesh();
    const size_t before = font->faceCount();
    // A popup zooming in over 40 frames: every step would be a face of its own (with an
    // atlas of a quarter of a megabyte and more); the octave ladder needs a handful.
    for (int i = 1; i <= 40; ++i) {
        f.text->SetRenderScale(0.05f + 0.95f * static_cast<float>(i) / 40);
        f.Mesh();
        f.scene.clock().AdvanceFixed();
        f.scene.Update();
    }
    EXPECT_LE(font->faceCount() - before, 4u);
    EXPECT_EQ(f.text->mainTexture(), font->Face(false, Font::MovingRasterSize(37))->atlas());
    // At rest for a moment, the text is built again with the face of its exact size.
    for (int i = 0; i < 20; ++i) {
        f.scene.clock().AdvanceFixed();
        f.scene.Update();
    }
    EXPECT_TRUE(f.text->verticesDirty());
    f.Mesh();
    EXPECT_EQ(f.text->mainTexture(), font->Face(false, Font::RasterSize(37))->atlas());
}

TEST(TextMesh, FacesSharingAnOpenFontFileEachMeasureAndDrawAtTheirOwnSize) {
    Font::ReleaseIdleFaces(0, 0);
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    // Used in turn, as texts of two sizes are built one after the other: each glyph and
    // advance must come at its face's size, whichever face the shared file was set to last.
    FontFace* small = font->Face(false, 21);
    FontFace* large = font->Face(false, 63);
    ASSERT_TRUE(small && large);
    for (char32_t c : {U'M', U'g', U'W', U'a'}) {
        const Glyph& big = large->GetGlyph(c);
        const Glyph& little = small->GetGlyph(c);
        EXPECT_NEAR(big.advance, 3 * little.advance, 3) << static_cast<char>(c);
        EXPECT_NEAR(large->Advance(c), 3 * small->Advance(c), 3) << static_cast<char>(c);
    }
    EXPECT_NEAR(large->lineHeight(), 3 * small->lineHeight(), 3);
}

TEST(TextMesh, AFaceNoTextDrawsWithIsFreedOnceIdleAndOneInUseNever) {
    Font::ReleaseIdleFaces(0, 0);  // start from the faces in use only
    TextFixture f("A", {200, 200});
    f.Mesh();
    const Texture* first = f.text->mainTexture();
    f.text->SetRenderScale(2);  // another raster size: the first face loses its only user
    f.Mesh();
    const Texture* second = f.text->mainTexture();
    ASSERT_NE(first, second);
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    const size_t faces = font->faceCount();
    EXPECT_EQ(Font::ReleaseIdleFaces(1000, 5000), 0) << "not idle for long enough yet";
    EXPECT_EQ(Font::ReleaseIdleFaces(7000, 5000), 1) << "the face of the first size";
    EXPECT_EQ(font->faceCount(), faces - 1);
    EXPECT_EQ(f.text->mainTexture(), second) << "the face in use stays";
    f.text->SetRenderScale(1);  // the first size again: a fresh face, drawn as before
    f.Mesh();
    ASSERT_NE(f.text->mainTexture(), nullptr);
    EXPECT_EQ(f.Mesh().currentVertCount(), 6);
}

TEST(Events, ListenersMayChangeTheListWhileItRuns) {
    Event<int> e;
    std::vector<std::string> log;
    ListenerId second = 0;
    e.AddListener([&](int v) {
        log.push_back("first " + std::to_string(v));
        e.RemoveListener(second);  // removed before its turn: not called
        e.AddListener([&](int w) { log.push_back("late " + std::to_string(w)); });
    });
    second = e.AddListener([&](int) { log.push_back("second"); });
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1"}));
    Event<int> copy = e;  // a snapshot of the listeners
    e.RemoveAllListeners();
    e.Invoke(2);
    EXPECT_EQ(log.size(), 1u);
    copy.Invoke(3);
    EXPECT_EQ(log[1], "first 3");
    EXPECT_EQ(log[2], "late 3");

    Event<> self;
    int calls = 0;
    ListenerId id = 0;
    id = self.AddListener([&] {
        ++calls;
        self.RemoveListener(id);  // a listener removing itself mid-call
    });
    self.Invoke();
    self.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(AnimationCurves, HermiteSegmentsClampedOutsideTheKeys) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float t, expected;
    };
    const Case cases[] = {
        {"linear middle", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        {"linear before start", AnimationCurve::Linear(0, 0, 2, 10), -1, 0},
        {"linear after end", AnimationCurve::Linear(0, 0, 2, 10), 5, 10},
        {"ease in-out midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out slow start", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.1f, 0.028f},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.7f, 3},
        {"overshoot from tangents", AnimationCurve({{0, 0, 0, 4}, {1, 1, 0, 0}}), 0.5f, 1.0f},
        {"step from an infinite tangent", AnimationCurve({{0, 2, 0, INFINITY}, {1, 5, 0, 0}}), 0.9f,
         2},
        {"no keys", AnimationCurve(), 0.3f, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-3f) << c.name;
    AnimationCurve curve;
    curve.AddKey(1, 10);
    curve.AddKey(0, 0);
    EXPECT_EQ(curve.keys().front().time, 0);
}

}  // namespace
}  // namespace brenvik
