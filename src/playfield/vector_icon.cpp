/*
 * Draws icons as flat triangles. OnPopulateMesh makes a Pen for the graphic's rectangle and
 * colour, then composes the current kind from discs, rings, polygons and lines in unit
 * coordinates. These end in the pen's Triangle, the one place where points are mapped to the
 * rectangle and vertices are added.
 */
#include "playfield/vector_icon.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/rect_transform.h"

namespace brenvik {
namespace {

// Draws in a unit square (-0.5 .. 0.5 both ways, y up) mapped onto the icon's square.
class Pen {
  public:
    // The shorter side sets the scale, so the icon is never stretched: in a 200 by 100 area the
    // unit point {0.5, 0} lands 50 right of the centre.
    Pen(MeshBuilder& mb, Rect area, Color color) : mb_(mb), color_(color) {
        side_ = std::min(area.width, area.height);
        centre_ = area.center();
    }

    void Disc(Vector2 c, float r, int segments = 28) { Arc(c, 0, r, 0, 360, segments); }
    void Ring(Vector2 c, float r, float width, int segments = 40) {
        // The width is split across r: radius 0.4 with width 0.085 gives a band from 0.3575 to
        // 0.4425.
        Arc(c, r - width / 2, r + width / 2, 0, 360, segments);
    }
    // A band between two radii over [from, to] degrees (counter-clockwise from +x).
    void Arc(Vector2 c, float inner, float outer, float from, float to, int segments) {
        // Angles come from the step's index and are not summed up, so one step's end is exactly
        // the next one's start and no cracks open between them.
        for (int i = 0; i < segments; ++i) {
            float a0 = Radians(from + (to - from) * i / segments);
            float a1 = Radians(from + (to - from) * (i + 1) / segments);
            Vector2 o0 = c + Dir(a0) * outer, o1 = c + Dir(a1) * outer;
            // Without an inner radius the band closes at the centre, and one triangle per step
            // fills it.
            if (inner <= 0) {
                Triangle(c, o0, o1);
            } else {
                Vector2 i0 = c + Dir(a0) * inner, i1 = c + Dir(a1) * inner;
                Quad(i0, o0, o1, i1);
            }
        }
    }
    // A convex polygon, its points in order.
    void Polygon(const std::vector<Vector2>& points) {
        // Fans out from the first point: four points give triangles 0, 1, 2 and 0, 2, 3. Fewer
        // than three points draw nothing.
        for (size_t i = 1; i + 1 < points.size(); ++i) Triangle(points[0], points[i], points[i + 1]);
    }
    // A line of the given width through the points, with round joints and ends.
    void Line(const std::vector<Vector2>& points, float width) {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Vector2 a = points[i], b = points[i + 1];
            Vector2 d = b - a;
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            // A repeated point has no direction and would divide by zero; its disc below is still
            // drawn.
            if (len <= 0) continue;
            // n is half the width at right angles to the segment: a horizontal one with width 0.07
            // gets {0, 0.035}.
            Vector2 n{-d.y / len * width / 2, d.x / len * width / 2};
            Quad(a - n, b - n, b + n, a + n);
        }
        // The discs fill the wedge on the outer side of each bend, and make the line reach width /
        // 2 past its end points.
        for (Vector2 p : points) Disc(p, width / 2, 12);
    }

  private:
    static float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }
    static Vector2 Dir(float radians) { return {std::cos(radians), std::sin(radians)}; }
    Vector2 Map(Vector2 p) const { return centre_ + p * side_; }
    void Triangle(Vector2 a, Vector2 b, Vector2 c) {
        // Read before the vertices go in, since indices count from what the mesh already holds.
        int base = mb_.currentVertCount();
        mb_.AddVert(Map(a), color_);
        mb_.AddVert(Map(b), color_);
        mb_.AddVert(Map(c), color_);
        mb_.AddTriangle(base, base + 1, base + 2);
    }
    void Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
        Triangle(a, b, c);
        Triangle(c, d, a);
    }

    MeshBuilder& mb_;
    Color color_;
    float side_ = 0;
    Vector2 centre_;
};

void DrawBulb(Pen& pen, Vector2 at, float s) {
    // Offsets, radii and widths are multiplied by s alike, which keeps the proportions: at 0.72
    // the disc's radius of 0.27 becomes 0.1944.
    auto p = [&](float x, float y) { return at + Vector2{x, y} * s; };
    pen.Disc(p(0, 0.1f), 0.27f * s);
    pen.Polygon({p(-0.2f, -0.02f), p(-0.12f, -0.24f), p(0.12f, -0.24f), p(0.2f, -0.02f)});
    pen.Line({p(-0.11f, -0.3f), p(0.11f, -0.3f)}, 0.07f * s);
    pen.Line({p(-0.07f, -0.4f), p(0.07f, -0.4f)}, 0.07f * s);
}

void DrawShuffleArrow(Pen& pen, float fromY, float toY) {
    const float w = 0.085f;
    pen.Line({{-0.4f, fromY}, {-0.17f, fromY}, {0.1f, toY}, {0.26f, toY}}, w);
    // The head begins at x 0.24, before the line's last point at 0.26, so the two overlap without
    // a gap.
    pen.Polygon({{0.24f, toY + 0.13f}, {0.44f, toY}, {0.24f, toY - 0.13f}});
}

}  // namespace

void VectorIcon::OnPopulateMesh(MeshBuilder& mb) {
    Pen pen(mb, transform().rect(), color);
    switch (kind) {
        case Kind::Bulb: DrawBulb(pen, {0, 0.02f}, 1); break;
        case Kind::Bulbs:
            DrawBulb(pen, {-0.2f, -0.08f}, 0.72f);
            DrawBulb(pen, {0.2f, 0.1f}, 0.72f);
            break;
        case Kind::Target:
            pen.Ring({0, 0}, 0.4f, 0.085f);
            pen.Ring({0, 0}, 0.23f, 0.085f);
            pen.Disc({0, 0}, 0.075f);
            break;
        case Kind::Shuffle:
            DrawShuffleArrow(pen, -0.22f, 0.22f);
            DrawShuffleArrow(pen, 0.22f, -0.22f);
            break;
        case Kind::Hand:
            // The index finger points up to the centre; the fist below it.
            pen.Line({{0, -0.02f}, {0, -0.3f}}, 0.13f);
            // The fist's top at -0.22 lies above the finger's lower end at -0.3, which joins them.
            pen.Polygon({{-0.07f, -0.22f}, {0.3f, -0.22f}, {0.3f, -0.5f}, {-0.07f, -0.5f}});
            // Discs of radius 0.06 centred at -0.25 rise to -0.19, just over the fist's flat top,
            // as knuckles.
            for (float x : {0.06f, 0.17f, 0.28f}) pen.Disc({x, -0.25f}, 0.06f, 14);
            pen.Disc({-0.03f, -0.44f}, 0.07f, 14);
            break;
        case Kind::Star: {
            std::vector<Vector2> rim;
            for (int i = 0; i < 10; ++i) {
                // Steps of 36 degrees from straight up: even i are the tips at radius 0.48, odd i
                // the notches at 0.2. For i = 1 the angle is 126 degrees.
                const float a = std::numbers::pi_v<float> * (0.5f + 0.2f * static_cast<float>(i));
                const float r = i % 2 == 0 ? 0.48f : 0.2f;
                rim.push_back({r * std::cos(a), r * std::sin(a)});
            }
            // Five points around a pentagon: a fan from the centre fills the concave outline.
            for (size_t i = 0; i < rim.size(); ++i) pen.Polygon({{0, 0}, rim[i], rim[(i + 1) % rim.size()]});
            break;
        }
        case Kind::Book: {
            const float w = 0.07f;
            // The first point is listed again at the end because Line joins neighbours in the list
            // and does not close the outline itself.
            pen.Line({{-0.02f, -0.3f}, {-0.42f, -0.24f}, {-0.42f, 0.3f}, {-0.02f, 0.24f},
                      {-0.02f, -0.3f}},
                     w);
            pen.Line({{0.02f, -0.3f}, {0.42f, -0.24f}, {0.42f, 0.3f}, {0.02f, 0.24f},
                      {0.02f, -0.3f}},
                     w);
            // Two strokes on each page, the right pair mirroring the left, dipping towards the
            // spine like the page edges.
            for (float y : {0.1f, -0.06f}) {
                pen.Line({{-0.32f, y + 0.02f}, {-0.12f, y - 0.01f}}, 0.05f);
                pen.Line({{0.12f, y - 0.01f}, {0.32f, y + 0.02f}}, 0.05f);
            }
            break;
        }
    }
}

}  // namespace brenvik
