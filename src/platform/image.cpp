#include "platform/image.h"

#include <algorithm>
#include <cmath>

#include "platform/rect_transform.h"
#include "platform/texture.h"

namespace brenvik {

namespace {
constexpr float kPi = 3.14159265358979f;

// v is flipped: the top edge of r maps to 0 and the bottom edge to 1. With r.y 0 and height 100,
// p.y 25 gives v 0.75. Points outside r give values outside 0..1, and a side of zero length gives
// 0 instead of a division by zero.
Vector2 UvOf(Vector2 p, const Rect& r) {
    float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
    float v = r.height != 0 ? 1 - (p.y - r.y) / r.height : 0;
    return {u, v};
}

// A shape symmetric about its vertical axis, as rows (y, half width) from bottom to top.
struct Level {
    float y, halfWidth;
};

std::vector<Level> Levels(Image::Shape shape, const Rect& r, float radius, int segments,
                          float inset, float pixelsPerUnit) {
    std::vector<Level> out;
    const Vector2 c = r.center();
    const float W = std::max(0.f, r.width / 2 - inset), H = std::max(0.f, r.height / 2 - inset);
    if (shape == Image::Shape::Circle) {
        float px = std::max(W, H) * pixelsPerUnit;
        // About one row per 2.5 pixels of height: smooth enough under the soft rim.
        int m = std::clamp(static_cast<int>(std::ceil(px / 2.5f)), 6, 64);
        for (int k = 0; k <= m; ++k) {
            float a = -kPi / 2 + kPi * static_cast<float>(k) / static_cast<float>(m);
            out.push_back({c.y + H * std::sin(a), W * std::cos(a)});
        }
        return out;
    }
    float rad = std::clamp(radius - inset, 0.f, std::min(W, H));
    // At least one segment per 6 pixels of radius: the chords then stray under a tenth of a
    // pixel from the arc, so a large corner shows no facets under its soft rim.
    const int fine = static_cast<int>(std::ceil(rad * pixelsPerUnit / 6));
    int steps = rad > 0 ? std::clamp(fine, std::max(1, segments), 48) : 0;
    for (int k = 0; k <= steps; ++k) {  // bottom corners, -90..0 degrees
        float a =
            -kPi / 2 + (kPi / 2) * static_cast<float>(k) / static_cast<float>(std::max(1, steps));
        out.push_back({c.y - H + rad + rad * std::sin(a), W - rad + rad * std::cos(a)});
    }
    for (int k = 0; k <= steps; ++k) {  // top corners, 0..90 degrees
        float a = (kPi / 2) * static_cast<float>(k) / static_cast<float>(std::max(1, steps));
        out.push_back({c.y + H - rad + rad * std::sin(a), W - rad + rad * std::cos(a)});
    }
    return out;
}

// Fills the rows as horizontal bands: a rectangle of the narrower width plus a thin triangle
// on each side. (Software rasterisers scan each triangle's bounding box, so wide flat
// rectangles and thin slivers are cheap where a fan from the centre is not.) Then a soft rim
// `feather` units wide around the outline.
void AddBanded(MeshBuilder& mb, const std::vector<Level>& levels, float cx, Color color,
               const Rect& uvRect, float feather) {
    auto vert = [&](float x, float y, Color col) {
        mb.AddVert({x, y}, col, UvOf({x, y}, uvRect));
        return mb.currentVertCount() - 1;
    };
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        const Level a = levels[i], b = levels[i + 1];
        // Rows can share a height: when the radius equals H, the last bottom row and the first top
        // row meet in the middle.
        if (b.y - a.y <= 1e-6f) continue;
        const float w = std::min(a.halfWidth, b.halfWidth);
        if (w > 0) {
            UIVertex quad[4] = {{{cx - w, a.y}, color, UvOf({cx - w, a.y}, uvRect)},
                                {{cx - w, b.y}, color, UvOf({cx - w, b.y}, uvRect)},
                                {{cx + w, b.y}, color, UvOf({cx + w, b.y}, uvRect)},
                                {{cx + w, a.y}, color, UvOf({cx + w, a.y}, uvRect)}};
            mb.AddQuad(quad);
        }
        // Equal widths mean a vertical outline here, so the rectangle already fills the band.
        if (std::fabs(a.halfWidth - b.halfWidth) < 1e-6f) continue;
        for (float side : {-1.f, 1.f}) {
            // The triangle between the rectangle's edge and the slanted outline.
            int p = vert(cx + side * w, a.y, color);
            int q = vert(cx + side * a.halfWidth, a.y, color);
            int r = vert(cx + side * b.halfWidth, b.y, color);
            int t = vert(cx + side * w, b.y, color);
            // w is the narrower half width, so two of the four points coincide: r and t when the
            // lower row is wider, p and q when the upper one is. Each branch picks the three
            // distinct points.
            if (a.halfWidth > b.halfWidth)
                mb.AddTriangle(p, q, r);
            else
                mb.AddTriangle(p, r, t);
        }
    }
    if (feather <= 0) return;
    // The outline counter-clockwise: right side upwards, then left side downwards.
    std::vector<Vector2> pts;
    auto push = [&](Vector2 p) {
        // Near-duplicate points are dropped because an edge of no length has no direction to build
        // a normal from.
        if (pts.empty() || Vector2::Distance(pts.back(), p) > 1e-4f) pts.push_back(p);
    };
    for (const Level& l : levels) push({cx + l.halfWidth, l.y});
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) push({cx - it->halfWidth, it->y});
    // On a disc both sides meet at the bottom pole, so the last point repeats the first.
    if (pts.size() > 1 && Vector2::Distance(pts.front(), pts.back()) <= 1e-4f) pts.pop_back();
    const int n = static_cast<int>(pts.size());
    if (n < 3) return;
    const Color clear = color.WithAlpha(0);
    const int inner = mb.currentVertCount();
    // The inner and outer rings hold n vertices each in the same order, so inner + i and outer + i
    // belong to the same outline point.
    for (const Vector2& p : pts) mb.AddVert(p, color, UvOf(p, uvRect));
    const int outer = mb.currentVertCount();
    for (int i = 0; i < n; ++i) {
        Vector2 prev = pts[static_cast<size_t>((i + n - 1) % n)], cur = pts[static_cast<size_t>(i)],
                next = pts[static_cast<size_t>((i + 1) % n)];
        Vector2 e0 = (cur - prev).Normalized(), e1 = (next - cur).Normalized();
        // Adds the two edge directions and turns the sum by -90 degrees. At a square's bottom
        // right corner, (1,0) and (0,1) give about (0.71,-0.71), pointing away from the shape.
        Vector2 nrm = Vector2{e0.y + e1.y, -(e0.x + e1.x)}.Normalized();  // outward for CCW
        Vector2 p = cur + nrm * feather;
        mb.AddVert(p, clear, UvOf(p, uvRect));
    }
    // Two triangles join each outline edge to its offset copy; j wraps to 0 to close the ring.
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        mb.AddTriangle(inner + i, outer + i, outer + j);
        mb.AddTriangle(outer + j, inner + j, inner + i);
    }
}

// Point where a ray from the centre at angle a (radians, CCW from +x) leaves the box.
Vector2 BoxEdge(const Rect& r, float a) {
    Vector2 c = r.center(), d{std::cos(a), std::sin(a)};
    float hw = r.width / 2, hh = r.height / 2;
    // tx and ty are the distances along the ray to the vertical and horizontal sides; the smaller
    // is reached first. A ray nearly parallel to a pair of sides gets a huge distance so that pair
    // cannot win. In a 200 by 100 box at 45 degrees, tx is 141 and ty 70.7, so the point lies
    // (50,50) from the centre.
    float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
    float t = std::min(tx, ty);
    return c + d * t;
}
}  // namespace

Image::Inputs Image::CurrentInputs() const {
    // The values must follow the field order of Inputs. The sprite is compared by pointer, so new
    // pixels in the same texture do not count as a change.
    return {sprite.get(), shape,      cornerRadius, cornerSegments, preserveAspect,
            type,         fillMethod, fillAmount,   fillClockwise};
}

bool Image::MeshInputsChanged() {
    return !(built_ == CurrentInputs());
}

bool Image::RenderScaleMatters(float oldScale, float newScale) const {
    if (shape == Shape::Rectangle) return false;
    // The soft rim is one pixel wide: rebuild when the scale moved noticeably.
    return newScale > oldScale * 1.2f || newScale < oldScale / 1.2f;
}

Rect Image::DrawRect() const {
    Rect r = transform().rect();
    if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0) return r;
    float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    if (r.height <= 0 || r.width <= 0) return r;
    // A rectangle wider than the sprite keeps its height and gets side margins: 300 by 100 with
    // aspect 2 gives width 200, moved right by 50. Otherwise the width stays: 100 by 100 gives
    // height 50, moved up by 25.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void Image::SetNativeSize() {
    if (!sprite) return;
    // Collapsing the anchors to one point first makes sizeDelta the full size rather than an
    // addition to a stretched span.
    transform().anchorMax = transform().anchorMin;
    transform().sizeDelta = sprite->size();
}

float Image::LayoutPreferredWidth() const {
    return sprite ? static_cast<float>(sprite->width()) : 0;
}
float Image::LayoutPreferredHeight() const {
    return sprite ? static_cast<float>(sprite->height()) : 0;
}

bool Image::RaycastLocal(Vector2 p) const {
    // Margins left by preserveAspect do not take hits. The fill is not consulted, so the undrawn
    // part of a Filled image does.
    Rect r = DrawRect();
    Vector2 c = r.center();
    if (shape == Shape::Circle) {
        float rx = r.width / 2, ry = r.height / 2;
        if (rx <= 0 || ry <= 0) return false;
        float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
        return dx * dx + dy * dy <= 1;
    }
    if (!r.Contains(p)) return false;
    if (shape == Shape::RoundedRectangle) {
        float rad = std::clamp(cornerRadius, 0.f, std::min(r.width, r.height) / 2);
        // qx and qy measure how far the point lies beyond the corner arc's centre, and are 0 along
        // the straight parts. In a 100 by 100 box with radius 20, an offset of (45,45) gives
        // (15,15), and 450 exceeds 400, so it misses; (45,10) gives (15,0) and hits.
        float qx = std::max(std::fabs(p.x - c.x) - (r.width / 2 - rad), 0.f);
        float qy = std::max(std::fabs(p.y - c.y) - (r.height / 2 - rad), 0.f);
        return qx * qx + qy * qy <= rad * rad;
    }
    return true;
}

void Image::OnPopulateMesh(MeshBuilder& mb) {
    // The snapshot comes before the early returns, so an image that draws nothing is not reported
    // as changed on each check.
    built_ = CurrentInputs();
    const Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    const float fill = std::clamp(fillAmount, 0.f, 1.f);
    if (type == Type::Filled && fill <= 0) return;

    if (type == Type::Filled && fillMethod == FillMethod::Radial360 && fill < 1) {
        // A fan from the centre, clockwise (or not) from the top.
        const Vector2 c = r.center();
        const float start = kPi / 2, sweep = 2 * kPi * fill * (fillClockwise ? -1.f : 1.f);
        std::vector<float> angles;
        // A full turn would take 96 steps; a quarter takes 24.
        const int n = std::max(2, static_cast<int>(std::ceil(96 * fill)));
        for (int i = 0; i <= n; ++i)
            angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(n));
        if (shape != Shape::Circle) {
            // Box corners inside the sweep keep the outline exact.
            float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
            // Without the corners, a chord between two edge points would cut them off. atan2 stays
            // within half a turn of 0 while the sweep can leave that range, hence the added turns:
            // at fill 0.9 clockwise the sweep spans 90 to -234 degrees, and the top left corner's
            // 135 matches as -225.
            for (int k = -2; k <= 2; ++k)
                for (Vector2 corner : {Vector2{r.xMax(), r.yMax()}, Vector2{r.xMin(), r.yMax()},
                                       Vector2{r.xMin(), r.yMin()}, Vector2{r.xMax(), r.yMin()}}) {
                    float a = std::atan2(corner.y - c.y, corner.x - c.x) +
                              2 * kPi * static_cast<float>(k);
                    if (a > lo && a < hi) angles.push_back(a);
                }
            std::sort(angles.begin(), angles.end());
        }
        int centre = mb.currentVertCount();
        mb.AddVert(c, color, UvOf(c, r));
        for (float a : angles) {
            Vector2 p = shape == Shape::Circle ? Vector2{c.x + r.width / 2 * std::cos(a),
                                                         c.y + r.height / 2 * std::sin(a)}
                                               : BoxEdge(r, a);
            mb.AddVert(p, color, UvOf(p, r));
        }
        // Outline vertices start at centre + 1, and the fan stays open between the last and the
        // first.
        for (int i = 1; i < static_cast<int>(angles.size()); ++i)
            mb.AddTriangle(centre, centre + i, centre + i + 1);
        return;
    }

    // Only the quad shrinks; uvs are still taken against r, so the sprite is cropped, not
    // squeezed. A width of 200 at fill 0.25 shows 50 units with u from 0 to 0.25.
    Rect shown = r;
    if (type == Type::Filled && fill < 1) {
        if (fillMethod == FillMethod::Horizontal) shown.width *= fill;
        if (fillMethod == FillMethod::Vertical) shown.height *= fill;
    }
    // A partial linear fill is a plain quad for each shape, with no rounding or rim.
    if (shape == Shape::Rectangle || (type == Type::Filled && fill < 1)) {
        UIVertex quad[4] = {
            {{shown.xMin(), shown.yMin()}, color, UvOf({shown.xMin(), shown.yMin()}, r)},
            {{shown.xMin(), shown.yMax()}, color, UvOf({shown.xMin(), shown.yMax()}, r)},
            {{shown.xMax(), shown.yMax()}, color, UvOf({shown.xMax(), shown.yMax()}, r)},
            {{shown.xMax(), shown.yMin()}, color, UvOf({shown.xMax(), shown.yMin()}, r)},
        };
        mb.AddQuad(quad);
        return;
    }
    const float ppu = renderScale() > 0 ? renderScale() : 1;
    // The solid part is inset by half the rim so the soft edge straddles the true outline.
    const float feather = 1 / ppu;
    AddBanded(mb, Levels(shape, r, cornerRadius, cornerSegments, feather / 2, ppu), r.center().x,
              color, r, feather);
}

}  // namespace brenvik
