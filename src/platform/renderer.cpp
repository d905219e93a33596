/*
 * Turns canvas-space rectangles into whole-pixel screen boxes and draws a scene in two phases.
 * DrawScene first has a DrawList built from the scene and the mapping, then replays it into the
 * renderer with no clip left over from earlier drawing.
 */
#include "platform/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/draw_list.h"
#include "platform/scene.h"
#include "platform/ui_walk.h"

namespace brenvik {

PixelRect PixelRect::Intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Disjoint inputs give a zero extent, not a negative one: spans 0..10 and 20..30 yield x0 =
    // 20, x1 = 10, width 0, which empty() reports.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}


PixelRect ScreenBox(const Rect& r, const Affine2D& world, const ScreenMapping& mapping, float pad) {
    Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 c : corners) {
        Vector2 s = mapping.CanvasToScreen(world.Apply(c));
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    // Far off-screen boxes stay within int range.
    auto clampf = [](float v) { return std::isnan(v) ? 0.f : std::clamp(v, -1e8f, 1e8f); };
    x0 = clampf(x0), y0 = clampf(y0), x1 = clampf(x1), y1 = clampf(y1);
    // Edges round to the nearest pixel after padding: 10.2 to 20.4 with pad 1 becomes 9 to 21,
    // width 12.
    int ix0 = static_cast<int>(std::floor(x0 - pad + 0.5f)), iy0 = static_cast<int>(std::floor(y0 - pad + 0.5f));
    int ix1 = static_cast<int>(std::floor(x1 + pad + 0.5f)), iy1 = static_cast<int>(std::floor(y1 + pad + 0.5f));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

void DrawScene(Scene& scene, Renderer& renderer, const ScreenMapping& mapping) {
    DrawList list;
    list.Build(scene, mapping);
    renderer.SetClip(std::nullopt);
    list.Draw(renderer);
}

}  // namespace brenvik
