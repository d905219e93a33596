// UILine: the path it keeps and the mesh it builds (caps, segments, joints).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene.h"
#include "playfield/ui_line.h"

using namespace brenvik;

namespace {

struct LineFixture : ::testing::Test {
    Scene scene;
    UILine& line = scene.CreateObject("line").AddComponent<UILine>();
    LineFixture() {
        line.thickness = 10;
        line.lineRoundness = 4;
        line.color = Color{0.2f, 0.5f, 0.9f, 1};
    }
    const MeshBuilder& Mesh(const std::vector<Vector2>& points) {
        line.SetPoints(points);
        return line.GetMesh();
    }
};

int Triangles(const MeshBuilder& mb) {
    return mb.currentIndexCount() / 3;
}

TEST_F(LineFixture, OnePointDrawsNothing) {
    EXPECT_EQ(Mesh({{5, 5}}).currentVertCount(), 0);
    EXPECT_EQ(Mesh({}).currentVertCount(), 0);
    EXPECT_EQ(Mesh({{5, 5}, {5, 5}}).currentVertCount(), 0);  // a repeated point is one point
}

TEST_F(LineFixture, TwoPointsDrawOneQuadAndTwoHalfDiscs) {
    const MeshBuilder& mb = Mesh({{0, 0}, {100, 0}});
    const int R = 4;
    ASSERT_EQ(mb.currentVertCount(), 3 * R + 4 + 3 * R);
    EXPECT_EQ(Triangles(mb), R + 2 + R);
    // The quad: w0 = a - n t, w1 = b - n t, w2 = b + n t, w3 = a + n t with n = (d.y, -d.x).
    const Vector2 quad[4] = {{0, 10}, {100, 10}, {100, -10}, {0, -10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mb.vertex(3 * R + i).position.x, quad[i].x, 1e-4);
        EXPECT_NEAR(mb.vertex(3 * R + i).position.y, quad[i].y, 1e-4);
    }
    const std::vector<int> quadTris(mb.indices().begin() + 3 * R, mb.indices().begin() + 3 * R + 6);
    EXPECT_EQ(quadTris,
              (std::vector<int>{3 * R, 3 * R + 1, 3 * R + 2, 3 * R + 2, 3 * R + 3, 3 * R}));
    // Caps: half discs of radius t behind each end.
    for (int i = 0; i < 3 * R; ++i) {
        const Vector2 s = mb.vertex(i).position, e = mb.vertex(3 * R + 4 + i).position;
        EXPECT_LE(s.x, 1e-4);
        EXPECT_GE(e.x, 100 - 1e-4);
        EXPECT_LE(Vector2::Distance(s, {0, 0}), 10 + 1e-4);
        EXPECT_LE(Vector2::Distance(e, {100, 0}), 10 + 1e-4);
    }
    for (const UIVertex& v : mb.vertices()) {
        EXPECT_EQ(v.color, line.color);
        EXPECT_EQ(v.uv, (Vector2{0, 0}));
    }
}

TEST_F(LineFixture, StraightContinuationAddsNoJoint) {
    const MeshBuilder& mb = Mesh({{0, 0}, {50, 0}, {100, 0}});
    EXPECT_EQ(mb.currentVertCount(), 3 * 4 + 8 + 3 * 4);
    EXPECT_EQ(Triangles(mb), 4 + 4 + 4);
}

TEST_F(LineFixture, TurnsAreFilledOnTheOuterSide) {
    struct Case {
        std::vector<Vector2> path;
        Vector2 outer;  // a direction into the outer side of the corner at (100, 0)
    } cases[] = {
        {{{0, 0}, {100, 0}, {100, 100}}, {1, -1}},  // left turn: the gap is below and right
        {{{0, 0}, {100, 0}, {100, -100}}, {1, 1}},  // right turn: above and right
    };
    for (const Case& c : cases) {
        const MeshBuilder& mb = Mesh(c.path);
        const int R = 4, jointStart = 3 * R + 8;
        ASSERT_EQ(mb.currentVertCount(), 3 * R + 8 + 3 * R + 3 * R);
        for (int i = jointStart; i < jointStart + 3 * R; ++i) {
            const Vector2 v = mb.vertex(i).position - Vector2{100, 0};
            EXPECT_GE(Vector2::Dot(v, c.outer), -1e-3) << i;
            EXPECT_NEAR(v.Length(), (i - jointStart) % 3 == 2 ? 0 : 10, 1e-3) << i;
        }
    }
}

TEST_F(LineFixture, SplineJointIsOneTriangleAndNoRoundnessMeansNoFans) {
    line.cubicSpline = true;
    line.LinePoints() = {{0, 0}, {100, 0}, {100, 100}};
    line.LinePointsUpdated();
    const MeshBuilder& mb = line.GetMesh();
    EXPECT_EQ(mb.currentVertCount(), 3 * 4 + 8 + 3 + 3 * 4);
    // The triangle closes the gap between w3 of the second segment and w2 of the first.
    const int j = 3 * 4 + 8;
    EXPECT_NEAR(mb.vertex(j).position.x, 110, 1e-3);
    EXPECT_NEAR(mb.vertex(j + 1).position.y, -10, 1e-3);
    EXPECT_EQ(mb.vertex(j + 2).position, (Vector2{100, 0}));

    line.cubicSpline = false;
    line.lineRoundness = 0;
    EXPECT_EQ(Mesh({{0, 0}, {100, 0}, {100, 100}}).currentVertCount(), 8);
}

TEST_F(LineFixture, SetPointsDropsRepeatsAndSmoothsLongerPaths) {
    line.SetPoints({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {0, 0}});
    EXPECT_EQ(line.LinePoints(), (std::vector<Vector2>{{0, 0}, {10, 0}, {0, 0}}));

    line.cubicSpline = true;
    line.cubicSplinePoints = 2;
    line.SetPoints({{0, 0}, {100, 0}});
    EXPECT_EQ(line.LinePoints().size(), 2u);  // two points are not smoothed
    line.SetPoints({{0, 0}, {50, 20}, {100, 0}, {150, 30}, {200, 0}});
    EXPECT_EQ(line.cubicSplinePoints, 5);  // raised to the point count, and kept
    EXPECT_EQ(line.LinePoints().size(), 5u);
    line.SetPoints({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(line.LinePoints().size(), 5u);
    EXPECT_NEAR(line.LinePoints().back().x, 100, 1e-2);
    EXPECT_NEAR(line.LinePoints().back().y, 100, 1e-2);

    line.cubicSplinePoints = 30;
    line.SetPoints({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(line.LinePoints().size(), 30u);
    EXPECT_FALSE(line.raycastTarget);
}

TEST_F(LineFixture, ChangingThicknessRebuildsTheMesh) {
    Mesh({{0, 0}, {100, 0}});
    line.thickness = 20;
    EXPECT_NEAR(line.GetMesh().vertex(3 * 4).position.y, 20, 1e-4);
}

}  // namespace
