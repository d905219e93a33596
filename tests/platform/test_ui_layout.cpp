// Anchored rectangle maths and the automatic layout (groups and fitters).
#include <gtest/gtest.h>

#include "platform/canvas_group.h"
#include "platform/content_size_fitter.h"
#include "platform/input.h"
#include "platform/layout_group.h"
#include "platform/layout_pass.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"

namespace brenvik {
namespace {

// The canvas-space rectangle a transform covers (axis-aligned cases only).
Rect WorldRect(const RectTransform& rt) {
    // Corner 0 is read as the bottom-left and corner 2 as the opposite top-right, so their
    // difference gives the size. A turned rectangle would yield a wrong or even negative width
    // here.
    Vector2 c[4];
    rt.GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// All four checks are non-fatal, so one bad rectangle reports every component that is off and the
// calling loop still reaches the remaining cases. The label is what tells those cases apart in the
// output.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

// A child's size is the span between its anchors plus sizeDelta, and its pivot sits at
// anchoredPosition from the matching point of that span. For the inset case the span is the
// parent's 400x300, so the size is 360x260, centred on (300, 350), which puts the bottom-left
// corner at (120, 220).
TEST(RectTransformMaths, AnchorsPivotsAndOffsetsInsideAParent) {
    Scene scene;
    scene.SetCanvasSize({1000, 2000});
    GameObject& parent = scene.CreateObject("parent");
    // With both anchors and the pivot at the canvas origin, position and size read directly as the
    // covered rectangle, which keeps the expected values easy to derive.
    parent.transform().anchorMin = {0, 0};
    parent.transform().anchorMax = {0, 0};
    parent.transform().pivot = {0, 0};
    parent.transform().anchoredPosition = {100, 200};
    parent.transform().sizeDelta = {400, 300};  // parent covers x 100..500, y 200..500

    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        // In canvas space with y up, not relative to the parent. For the top-left case x is 100 +
        // 10 = 110, the top edge is 500 - 20 = 480 and the bottom is therefore 430.
        Rect expected;
    };
    const Case cases[] = {
        {"centre anchor, centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {250, 325, 100, 50}},
        {"top-left anchor, top-left pivot",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -20},
         {100, 50},
         {110, 430, 100, 50}},
        {"bottom-right anchor, centre pivot",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {-50, 25},
         {100, 50},
         {400, 200, 100, 50}},
        {"stretched, inset by 20",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {120, 220, 360, 260}},
        {"stretched horizontally, fixed height at top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 60},
         {100, 430, 400, 60}},
        {"pivot moves the rectangle, not the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0},
         {0, 0},
         {100, 50},
         {200, 350, 100, 50}},
    };
    for (const Case& c : cases) {
        // The children pile up under one parent, but no layout pass runs here, so earlier siblings
        // don't affect the rectangle being checked.
        GameObject& child = scene.CreateObject(c.name, &parent);
        RectTransform& rt = child.transform();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.pos;
        rt.sizeDelta = c.size;
        ExpectRect(WorldRect(rt), c.expected, c.name);
    }
}

TEST(RectTransformMaths, NestedScaleAndRotationApplyAboutThePivot) {
    Scene scene;
    scene.SetCanvasSize({1080, 1920});
    GameObject& outer = scene.CreateObject("outer");
    outer.transform().sizeDelta = {200, 200};
    outer.transform().localScale = {2, 2};  // pivot at canvas centre (540, 960)
    GameObject& inner = scene.CreateObject("inner", &outer);
    inner.transform().anchorMin = inner.transform().anchorMax = {1, 1};  // outer's top-right
    inner.transform().sizeDelta = {20, 10};
    // Scales multiply down the chain: 2 * 0.5 = 1. The inner scale works about the inner pivot, so
    // it changes the child's size but not where its pivot lands.
    inner.transform().localScale = {0.5f, 0.5f};

    // Inner pivot: outer's top-right corner (100, 100 local) scaled by 2 around the centre.
    Vector2 p = inner.transform().WorldPosition();
    // The corner is 100 units from the centre on each axis, doubled to 200: 540 + 200 = 740 and
    // 960 + 200 = 1160.
    EXPECT_NEAR(p.x, 740, 0.01f);
    EXPECT_NEAR(p.y, 1160, 0.01f);
    // Total scale 1: the 20x10 rectangle stays 20x10 on the canvas.
    ExpectRect(WorldRect(inner.transform()), {730, 1155, 20, 10}, "scaled child");

    // A quarter turn counter-clockwise of the outer rectangle carries the child to its left.
    outer.transform().localRotation = 90;
    p = inner.transform().WorldPosition();
    // The offset from the outer pivot was (200, 200); a quarter turn counter-clockwise makes it
    // (-200, 200), hence 540 - 200 = 340 with y unchanged.
    EXPECT_NEAR(p.x, 340, 0.01f);
    EXPECT_NEAR(p.y, 1160, 0.01f);

    // Screen conversion inverts the whole chain: the child's pivot is its local origin.
    ScreenMapping mapping{540, 960};  // half-size screen
    Vector2 screen = mapping.CanvasToScreen(p);
    auto local = ScreenPointToLocalPointInRectangle(inner.transform(), screen, mapping);
    // Fatal on purpose of the next two lines: they dereference the optional, which must hold a
    // value.
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(local->x, 0, 0.01f);
    EXPECT_NEAR(local->y, 0, 0.01f);

    // A zero scale flattens the rectangle to a point, so the chain has no inverse and the
    // conversion must return an empty result instead of dividing by zero.
    inner.transform().localScale = {0, 0};
    EXPECT_FALSE(
        ScreenPointToLocalPointInRectangle(inner.transform(), screen, mapping).has_value());
}

// A 300x200 container at the canvas origin with children of the given sizes.
struct GroupFixture {
    Scene scene;
    GameObject* group;
    // Pointers to objects created through the scene, in creation order. The groups place children
    // in this same order, so index i here matches entry i of the expected list.
    std::vector<GameObject*> kids;
    explicit GroupFixture(std::vector<Vector2> sizes, Vector2 groupSize = {300, 200}) {
        scene.SetCanvasSize({1000, 1000});
        group = &scene.CreateObject("group");
        auto& rt = group->transform();
        // Bottom-left anchors and pivot put the group's corner at the canvas origin, whatever its
        // size.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.sizeDelta = groupSize;
        for (size_t i = 0; i < sizes.size(); ++i) {
            GameObject& k = scene.CreateObject("kid" + std::to_string(i), group);
            k.transform().sizeDelta = sizes[i];
            kids.push_back(&k);
        }
    }
    // Children's rectangles relative to the group's top-left corner, y down (easy to read).
    void Expect(const std::vector<Rect>& expected) {
        // Each check runs the scene's pass first, so a test can change a group's fields and call
        // this again straight away to see the effect.
        RunLayout(scene);
        Rect g = WorldRect(group->transform());
        // Stops before indexing past the shorter list. It returns from this helper only; the test
        // that called it goes on.
        ASSERT_EQ(expected.size(), kids.size());
        for (size_t i = 0; i < kids.size(); ++i) {
            Rect w = WorldRect(kids[i]->transform());
            // Canvas y grows upwards, so the distance from the top is the difference of the upper
            // edges: a child whose top is at 192 in a group 200 high gets y = 8.
            Rect fromTop{w.x - g.x, g.yMax() - w.yMax(), w.width, w.height};
            ExpectRect(fromTop, expected[i], kids[i]->name());
        }
    }
};

TEST(LayoutGroups, HorizontalKeepsSizesWithSpacingPaddingAndAlignment) {
    GroupFixture f({{50, 40}, {70, 60}});
    auto& h = f.group->AddComponent<HorizontalLayoutGroup>();
    // With control and forced expansion both off, the group only positions the children and their
    // own sizeDelta stands.
    h.childControlWidth = h.childControlHeight = false;
    h.childForceExpandWidth = h.childForceExpandHeight = false;
    h.spacing = 10;
    // The first value insets the left edge and the third the top: the first child lands at (5, 8)
    // and the second at x = 5 + 50 + 10 = 65.
    h.padding = {5, 0, 8, 0};
    f.Expect({{5, 8, 50, 40}, {65, 8, 70, 60}});

    // Centring uses the area inside the padding, 295x192. The row is 130 wide, so it starts at 5 +
    // (295 - 130) / 2 = 87.5; the children start at 8 + (192 - 40) / 2 = 84 and 8 + (192 - 60) / 2
    // = 74.
    h.childAlignment = TextAnchor::MiddleCenter;  // the row and each child centred
    f.Expect({{87.5f, 84, 50, 40}, {147.5f, 74, 70, 60}});
}

TEST(LayoutGroups, AHiddenSubtreeIsLaidOutOnTheFrameItShows) {
    GroupFixture f({{50, 40}, {70, 60}});
    auto& h = f.group->AddComponent<HorizontalLayoutGroup>();
    h.childControlWidth = h.childControlHeight = false;
    h.childForceExpandWidth = h.childForceExpandHeight = false;
    f.Expect({{0, 0, 50, 40}, {50, 0, 70, 60}});
    auto& hidden = f.group->AddComponent<CanvasGroup>();
    hidden.alpha = 0;  // a screen that is not shown
    h.spacing = 10;
    f.Expect({{0, 0, 50, 40}, {50, 0, 70, 60}});  // the scene's pass leaves it alone
    RunLayout(*f.group);                           // asked for by name, it is laid out
    // The scene's pass inside this check still skips the hidden group, so the new x of 60 can only
    // come from the direct call above.
    f.Expect({{0, 0, 50, 40}, {60, 0, 70, 60}});
    h.spacing = 20;
    GameObject& other = f.scene.CreateObject("other");
    // The object is not even a child of the hidden group; its presence in the scene is enough for
    // the pass to include hidden parts, so spacing 20 now takes effect and x becomes 70.
    other.AddComponent<CanvasGroup>().ignoreParentGroups = true;  // could show a hidden part
    f.Expect({{0, 0, 50, 40}, {70, 0, 70, 60}});
    GameObject::Destroy(&other);
    // The object has to be gone before the next check. With it the exception ends, so spacing 30
    // is not applied and x stays at 70.
    f.scene.Update();  // frees it
    h.spacing = 30;
    f.Expect({{0, 0, 50, 40}, {70, 0, 70, 60}});
    hidden.alpha = 0.1f;  // showing
    f.Expect({{0, 0, 50, 40}, {80, 0, 70, 60}});
}

TEST(LayoutGroups, HorizontalControlledAndExpandedSharesTheSpace) {
    GroupFixture f({{50, 40}, {70, 60}, {10, 10}});
    // The 10x10 child remains centred in the 300x200 group, at (145, 95), and the space is divided
    // by two, not three.
    f.kids[2]->SetActive(false);  // inactive children take no part and keep their place
    auto& h = f.group->AddComponent<HorizontalLayoutGroup>();
    h.spacing = 20;
    h.padding = {10, 10, 10, 10};
    // Control + expand with no preferred sizes: (300 - 20 - 20) / 2 each, full inner height.
    f.Expect({{10, 10, 130, 180}, {160, 10, 130, 180}, {145, 95, 10, 10}});
}

TEST(LayoutGroups, VerticalUsesPreferredSizesAndIgnoresOptedOutChildren) {
    GroupFixture f({{0, 0}, {0, 0}, {33, 33}});
    auto& e0 = f.kids[0]->AddComponent<LayoutElement>();
    e0.preferredHeight = 50;
    auto& e1 = f.kids[1]->AddComponent<LayoutElement>();
    e1.preferredHeight = 30;
    // The preferred heights and the gap use 50 + 30 + 10 = 90, and the remaining 110 goes to this
    // child: 30 + 110 = 140.
    e1.flexibleHeight = 1;
    f.kids[2]->AddComponent<LayoutElement>().ignoreLayout = true;
    f.kids[2]->transform().anchoredPosition = {7, 7};
    auto& v = f.group->AddComponent<VerticalLayoutGroup>();
    v.spacing = 10;
    // Turned off so that leftover height is shared by flexibleHeight alone. Width expansion keeps
    // its default, which is why both children come out 300 wide.
    v.childForceExpandHeight = false;
    // Only the flexible child grows: 200 - 50 - 10 = 140.
    // The ignored child keeps its own place: centre anchors, 33x33 around (157, 107).
    f.Expect({{0, 0, 300, 50}, {0, 60, 300, 140}, {140.5f, 76.5f, 33, 33}});
}

TEST(LayoutGroups, GridWithFixedColumnsFillsRowsTopToBottom) {
    // The 1x1 sizes are placeholders: the grid overwrites them with cellSize.
    GroupFixture f({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    auto& g = f.group->AddComponent<GridLayoutGroup>();
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 3;
    g.cellSize = {80, 50};
    g.spacing = {10, 5};
    f.Expect(
        {{0, 0, 80, 50}, {90, 0, 80, 50}, {180, 0, 80, 50}, {0, 55, 80, 50}, {90, 55, 80, 50}});

    // The block starts at (300 - 260, 200 - 105) = (40, 95). The first child takes its lower-right
    // cell at (40 + 180, 95 + 55) = (220, 150), and filling then runs leftwards and upwards.
    g.startCorner = GridLayoutGroup::Corner::LowerRight;
    g.childAlignment = TextAnchor::LowerRight;  // block of 260x105 in the bottom-right
    f.Expect({{220, 150, 80, 50},
              {130, 150, 80, 50},
              {40, 150, 80, 50},
              {220, 95, 80, 50},
              {130, 95, 80, 50}});

    g.startCorner = GridLayoutGroup::Corner::UpperLeft;
    g.childAlignment = TextAnchor::UpperLeft;
    // Five children over three columns round up to two per column, so the last column holds a
    // single child at x = 180.
    g.startAxis = GridLayoutGroup::Axis::Vertical;  // columns of two (5 over 3 columns)
    f.Expect(
        {{0, 0, 80, 50}, {0, 55, 80, 50}, {90, 0, 80, 50}, {90, 55, 80, 50}, {180, 0, 80, 50}});
}

TEST(LayoutGroups, FlexibleGridWrapsAtTheWidth) {
    GroupFixture f({{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {250, 200});
    auto& g = f.group->AddComponent<GridLayoutGroup>();
    // Two cells and a gap take 220 of the 250 units; a third would need 340, so the row breaks
    // after two.
    g.cellSize = {100, 40};
    g.spacing = {20, 0};
    f.Expect({{0, 0, 100, 40}, {120, 0, 100, 40}, {0, 40, 100, 40}, {120, 40, 100, 40}});
}

TEST(LayoutGroups, FitterSizesAGridToItsCellsAroundThePivot) {
    // The board container: a centred grid that takes exactly the size of its cells.
    GroupFixture f({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    f.group->transform().pivot = {0.5f, 0.5f};
    f.group->transform().anchoredPosition = {500, 500};
    auto& g = f.group->AddComponent<GridLayoutGroup>();
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 4;
    g.cellSize = {50, 50};
    g.spacing = {10, 10};
    auto& fit = f.group->AddComponent<ContentSizeFitter>();
    // Seven cells in four columns make two rows: 4 * 50 + 3 * 10 = 230 by 2 * 50 + 10 = 110. This
    // replaces the fixture's 300x200, and the centred pivot at (500, 500) puts the corner at (385,
    // 445).
    fit.horizontalFit = fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RunLayout(f.scene);
    ExpectRect(WorldRect(f.group->transform()), {385, 445, 230, 110}, "fitted grid");
    ExpectRect(WorldRect(f.kids[4]->transform()), {385, 445, 50, 50}, "first cell of row 2");
}

TEST(LayoutGroups, NestedGroupsTakeTheirPreferredSizeFromTheirContent) {
    // Columns of rows of fixed-size cells, as the word list builds them.
    Scene scene;
    scene.SetCanvasSize({1000, 1000});
    GameObject& board = scene.CreateObject("board");
    // The top-left pivot on the canvas's top-left corner stays put while the fitter resizes the
    // board, so it grows right and down from (0, 1000).
    board.transform().pivot = {0, 1};
    board.transform().SetAnchor({0, 1});
    auto& cols = board.AddComponent<HorizontalLayoutGroup>();
    cols.spacing = 20;
    auto& fit = board.AddComponent<ContentSizeFitter>();
    fit.horizontalFit = fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<GameObject*> rows;
    for (int c = 0; c < 2; ++c) {
        GameObject& col = scene.CreateObject("col", &board);
        auto& v = col.AddComponent<VerticalLayoutGroup>();
        v.spacing = 10;
        v.childForceExpandWidth = v.childForceExpandHeight = false;
        // Column 0 gets rows of 3 and 4 cells, column 1 rows of 3, 4 and 5. The flat list
        // therefore holds column 0 at indices 0 and 1 and column 1 at 2 to 4.
        for (int r = 0; r < 2 + c; ++r) {
            GameObject& row = scene.CreateObject("row", &col);
            auto& h = row.AddComponent<HorizontalLayoutGroup>();
            h.spacing = 5;
            h.childControlWidth = h.childControlHeight = false;
            h.childForceExpandWidth = h.childForceExpandHeight = false;
            for (int k = 0; k < 3 + r; ++k)
                scene.CreateObject("cell", &row).transform().sizeDelta = {40, 40};
            rows.push_back(&row);
        }
    }
    RunLayout(scene);
    // Widest row: 5 cells = 5*40 + 4*5 = 220; column 0 has rows of 3 and 4 (width 175).
    // Height: column 1 has 3 rows = 3*40 + 2*10 = 140.
    EXPECT_NEAR(board.transform().rect().width, 175 + 20 + 220, 0.01f);
    EXPECT_NEAR(board.transform().rect().height, 140, 0.01f);
    // Column 1 begins after column 0 and the gap, 175 + 20 = 195, and its last row rests on the
    // board's bottom edge.
    ExpectRect(WorldRect(rows[4]->transform()), {195, 1000 - 140, 220, 40}, "last row of column 1");
}

TEST(LayoutGroups, TextFitterTakesTheTextsPreferredSize) {
    Scene scene;
    GameObject& label = scene.CreateObject("label");
    auto& text = label.AddComponent<Text>();
    text.text = "HELLO";
    text.fontSize = 40;
    auto& fit = label.AddComponent<ContentSizeFitter>();
    fit.horizontalFit = fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RunLayout(scene);
    float w = label.transform().rect().width, h = label.transform().rect().height;
    EXPECT_NEAR(w, text.preferredWidth(), 0.01f);
    // Exact widths depend on the font, so the bounds are loose: between 100 and 200 units wide,
    // and between 36 and 60 high.
    EXPECT_GT(w, 40 * 2.5f);  // five capitals of a 40-unit font
    EXPECT_LT(w, 40 * 5.f);
    EXPECT_GT(h, 40 * 0.9f);
    EXPECT_LT(h, 40 * 1.5f);
    text.text = "HELLO HELLO";
    RunLayout(scene);
    // Two words plus the space between them must be wider than twice the one word, which also
    // shows that a second pass picks up changed text.
    EXPECT_GT(label.transform().rect().width, w * 2);
}

}  // namespace
}  // namespace brenvik
