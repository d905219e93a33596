#include "platform/renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/canvas_group.h"
#include "platform/graphic.h"
#include "platform/rect_mask.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/ui_walk.h"

namespace brenvik {

PixelRect PixelRect::Intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {

struct Walk {
    Renderer& renderer;
    const ScreenMapping& mapping;
    std::optional<PixelRect> currentClip;
    std::vector<DrawVertex> verts;

    void SetClip(const std::optional<PixelRect>& clip) {
        if (clip == currentClip) return;
        currentClip = clip;
        renderer.SetClip(clip);
    }

    void Draw(Graphic& g, const Affine2D& world, float alpha) {
        g.SetRenderScale(world.ScaleFactor() * mapping.scaleFactor());
        const MeshBuilder& mesh = g.GetMesh();
        if (mesh.currentIndexCount() == 0) return;
        const Color mul{g.tint.r, g.tint.g, g.tint.b, g.tint.a * alpha};
        verts.resize(static_cast<size_t>(mesh.currentVertCount()));
        for (int i = 0; i < mesh.currentVertCount(); ++i) {
            const UIVertex& v = mesh.vertex(i);
            verts[static_cast<size_t>(i)] = {mapping.CanvasToScreen(world.Apply(v.position)),
                                             v.color * mul, v.uv};
        }
        renderer.DrawMesh(verts.data(), static_cast<int>(verts.size()), mesh.indices().data(),
                          mesh.currentIndexCount(), g.mainTexture());
    }
};

}  // namespace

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
    int ix0 = static_cast<int>(std::floor(x0 - pad + 0.5f)), iy0 = static_cast<int>(std::floor(y0 - pad + 0.5f));
    int ix1 = static_cast<int>(std::floor(x1 + pad + 0.5f)), iy1 = static_cast<int>(std::floor(y1 + pad + 0.5f));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

void DrawScene(Scene& scene, Renderer& renderer, const ScreenMapping& mapping) {
    Walk walk{renderer, mapping, std::nullopt, {}};
    renderer.SetClip(std::nullopt);
    WalkUi(scene.roots(), mapping, [&](GameObject& obj, const UiNodeState& state) {
        // A subtree at zero alpha may still hold a group that ignores its parents' alpha.
        if (state.alpha <= 0) return;
        for (auto& c : obj.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || g->destroyed()) continue;
            walk.SetClip(state.clip);
            walk.Draw(*g, state.world, state.alpha);
        }
    });
    walk.SetClip(std::nullopt);
}

}  // namespace brenvik
