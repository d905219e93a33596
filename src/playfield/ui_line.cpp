/*
 * Turns a list of points into the mesh of a thick line. SetPoints stores the path, replaces it
 * with spline samples if asked, and marks the vertices dirty; OnPopulateMesh later builds a cap, a
 * quad per segment with a filler at each bend, and a closing cap. It also records the settings it
 * used, so that MeshInputsChanged can tell when a public field has been altered since.
 */
#include "playfield/ui_line.h"

#include <cmath>

#include "playfield/cubic_spline.h"

namespace brenvik {
namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// Positive degrees turn counter-clockwise with y up: {1, 0} by 90 gives about {0, 1}.
Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Unit vector, or zero for a zero vector (no direction to draw along).
Vector2 Unit(Vector2 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 0 ? Vector2{v.x / l, v.y / l} : Vector2{};
}
}  // namespace

void UILine::SetPoints(const std::vector<Vector2>& points) {
    // points must not be this line's own LinePoints(), which is emptied here before points is
    // read. Repeats are dropped just when adjacent: A, A, B, A becomes A, B, A.
    linePoints.clear();
    for (size_t i = 0; i < points.size(); ++i)
        if (i == 0 || !(points[i] == points[i - 1])) linePoints.push_back(points[i]);

    if (cubicSpline && linePoints.size() > 2) {
        const int count = static_cast<int>(linePoints.size());
        if (cubicSplinePoints < count) cubicSplinePoints = count;
        std::vector<float> xs, ys;
        xs.reserve(linePoints.size());
        ys.reserve(linePoints.size());
        for (Vector2 p : linePoints) {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        std::vector<float> outX, outY;
        CubicSpline::FitParametric(xs, ys, cubicSplinePoints, outX, outY);
        linePoints.clear();
        for (size_t i = 0; i < outX.size(); ++i) linePoints.push_back({outX[i], outY[i]});
    }
    SetVerticesDirty();
}

// The recorded values start at -1, which differs from the default thickness and roundness, so a
// line not yet built reports a change.
bool UILine::MeshInputsChanged() {
    return thickness != builtThickness_ || lineRoundness != builtRoundness_ ||
           cubicSpline != builtSpline_;
}

// Starts half the angle counter-clockwise of u and steps clockwise: 180 degrees with 8 steps runs
// from u + 90 to u - 90 in slices of 22.5. A negative angle sweeps the other way.
void UILine::PopulateCircle(MeshBuilder& mb, Vector2 c, Vector2 u, float angle) const {
    if (lineRoundness <= 0) return;
    const float t = thickness;
    Vector2 previous = Unit(Rotate(u, angle / 2));
    for (int k = 1; k <= lineRoundness; ++k) {
        const Vector2 next = Unit(Rotate(previous, -angle / static_cast<float>(lineRoundness)));
        const int base = mb.currentVertCount();
        mb.AddVert(c + previous * t, color);
        mb.AddVert(c + next * t, color);
        mb.AddVert(c, color);
        mb.AddTriangle(base, base + 1, base + 2);
        previous = next;
    }
}

void UILine::OnPopulateMesh(MeshBuilder& mb) {
    builtThickness_ = thickness;
    builtRoundness_ = lineRoundness;
    builtSpline_ = cubicSpline;
    mb.Clear();
    const std::vector<Vector2>& p = linePoints;
    if (p.size() < 2) return;
    const float t = thickness;

    // u points away from the second point, so the half disc lies outside the line's start.
    PopulateCircle(mb, p[0], p[0] - p[1], 180);

    bool haveSegment = false;
    Vector2 prevDir, prevW1, prevW2;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const Vector2 a = p[i], b = p[i + 1];
        // Paths edited through LinePoints() may still hold repeats. Skipping one leaves the
        // previous corners in place, so the next real segment joins the last real one.
        if (a == b) continue;
        const Vector2 d = Unit(b - a);
        // n points to the right of travel: for d = {1, 0} it is {0, -1}, so w0 and w1 are on the
        // left edge, w2 and w3 on the right.
        const Vector2 n = Unit(Vector2{d.y, -d.x});
        const Vector2 w0 = a - n * t, w1 = b - n * t, w2 = b + n * t, w3 = a + n * t;
        const int base = mb.currentVertCount();
        mb.AddVert(w0, color);
        mb.AddVert(w1, color);
        mb.AddVert(w2, color);
        mb.AddVert(w3, color);
        mb.AddTriangle(base, base + 1, base + 2);
        mb.AddTriangle(base + 2, base + 3, base);

        if (haveSegment) {
            const float cross = prevDir.x * d.y - prevDir.y * d.x;
            const float dot = Vector2::Dot(prevDir, d);
            // The signed bend between the two directions: from {1, 0} to {0, 1} cross is 1 and dot
            // is 0, which gives +90 degrees, a left turn.
            const float turn = std::atan2(cross, dot);
            if (turn != 0) {
                // A left turn opens the outer (right-hand) side between the previous segment's
                // w2 and this one's w3; a right turn the other side, between w1 and w0.
                const Vector2 from = turn > 0 ? w3 : prevW1;
                const Vector2 to = turn > 0 ? prevW2 : w0;
                if (cubicSpline) {
                    const int j = mb.currentVertCount();
                    mb.AddVert(from, color);
                    mb.AddVert(to, color);
                    mb.AddVert(a, color);
                    mb.AddTriangle(j, j + 1, j + 2);
                } else {
                    // The middle of the gap gives the fan its direction, and the bend is the angle
                    // it has to fill.
                    PopulateCircle(mb, a, (from + to) * 0.5f - a, turn * kRadToDeg);
                }
            }
        }
        haveSegment = true;
        prevDir = d;
        prevW1 = w1;
        prevW2 = w2;
    }

    const Vector2 last = p[p.size() - 1];
    PopulateCircle(mb, last, last - p[p.size() - 2], 180);
}

}  // namespace brenvik
