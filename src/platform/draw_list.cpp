/*
 * Turns a scene into a flat list of drawable items, compares two such lists and redraws all or
 * part of the screen from one of them. Build walks the UI tree and records what decides each
 * item's pixels. Damage matches items of two lists by drawId, gathers the boxes that differ and
 * passes them through MergeRects, and DrawAreas repaints such boxes while Draw paints everything.
 * Items hold bare Graphic pointers, so a list must be drawn while the graphics it was built from
 * still exist; comparing needs the pointers of the newer list only.
 */
#include "platform/draw_list.h"

#include <algorithm>
#include <unordered_map>

#include "platform/graphic.h"
#include "platform/scene.h"
#include "platform/texture.h"
#include "platform/ui_walk.h"

namespace brenvik {

namespace {
// Pixels around a mesh's box that drawing may still touch: fills are rounded outwards and
// blits to the nearest pixel.
constexpr float kBoundsPad = 2;

bool SameAffine(const Affine2D& a, const Affine2D& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// Widened before multiplying, so the product is not computed in int.
long long Area(const PixelRect& r) { return static_cast<long long>(r.width) * r.height; }

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Overlapping or sharing an edge: merging those costs no extra area worth keeping apart.
bool Touch(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}
}  // namespace

bool DrawItem::SameButMesh(const DrawItem& o) const {
    return drawId == o.drawId && textureUid == o.textureUid && textureVersion == o.textureVersion &&
           SameAffine(world, o.world) && mul == o.mul && clip == o.clip;
}

// meshVersion is left out on purpose: a rebuild that yields the same hash and bounds counts as no
// change and costs no redraw.
bool DrawItem::SamePicture(const DrawItem& o) const {
    return SameButMesh(o) && meshHash == o.meshHash && bounds == o.bounds;
}

namespace {
bool SameVertex(const UIVertex& a, const UIVertex& b) {
    return a.position == b.position && a.color == b.color && a.uv == b.uv;
}

// Compares corners by vertex value, not by index number, so triangles still match after vertices
// were added or removed ahead of them. A triangle with an index out of range matches nothing.
bool SameTriangle(const MeshBuilder& a, size_t ta, const MeshBuilder& b, size_t tb) {
    const int na = a.currentVertCount(), nb = b.currentVertCount();
    for (size_t k = 0; k < 3; ++k) {
        int ia = a.indices()[ta * 3 + k], ib = b.indices()[tb * 3 + k];
        if (ia < 0 || ib < 0 || ia >= na || ib >= nb) return false;
        if (!SameVertex(a.vertex(ia), b.vertex(ib))) return false;
    }
    return true;
}

// Screen box of triangles [from, to) of a mesh.
PixelRect TrianglesBox(const MeshBuilder& mesh, size_t from, size_t to, const DrawItem& item,
                       const ScreenMapping& mapping) {
    // The box starts inside out, so x0 stays above x1 when the range has no valid vertex, and the
    // result is then empty.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = from * 3; i < to * 3; ++i) {
        int v = mesh.indices()[i];
        if (v < 0 || v >= mesh.currentVertCount()) continue;
        Vector2 p = mesh.vertex(v).position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (x0 > x1) return {};
    PixelRect box = ScreenBox({x0, y0, x1 - x0, y1 - y0}, item.world, mapping, kBoundsPad);
    return item.clip ? PixelRect::Intersect(box, *item.clip) : box;
}

// The boxes of what one rebuild of an item's mesh changed; false when the mesh drawn before
// is no longer at hand.
bool MeshChangeBoxes(const DrawItem& now, const DrawItem& was, const ScreenMapping& mapping,
                     std::vector<PixelRect>& out) {
    // One earlier mesh is available for comparison, so the version must have risen by exactly one.
    // On false nothing has been added to out, and Damage falls back to the full boxes.
    if (!now.SameButMesh(was) || now.meshVersion != was.meshVersion + 1) return false;
    const MeshBuilder& a = now.graphic->previousMesh();
    const MeshBuilder& b = now.graphic->GetMesh();
    const size_t ta = a.indices().size() / 3, tb = b.indices().size() / 3;
    size_t prefix = 0;
    while (prefix < ta && prefix < tb && SameTriangle(a, prefix, b, prefix)) ++prefix;
    // The suffix may use only triangles the prefix left over, so none is counted twice. Old A B C
    // D against new A B X C D gives prefix 2 and suffix 2: the old range [2, 2) is empty and the
    // new range [2, 3) yields the box of X alone.
    size_t suffix = 0;
    while (suffix < ta - prefix && suffix < tb - prefix &&
           SameTriangle(a, ta - 1 - suffix, b, tb - 1 - suffix))
        ++suffix;
    if (prefix < ta - suffix) out.push_back(TrianglesBox(a, prefix, ta - suffix, was, mapping));
    if (prefix < tb - suffix) out.push_back(TrianglesBox(b, prefix, tb - suffix, now, mapping));
    return true;
}
}  // namespace

void DrawList::Build(Scene& scene, const ScreenMapping& mapping) {
    items_.clear();
    mapping_ = mapping;
    // Set even when no item results, so that Damage can tell an empty picture from a list that was
    // never built.
    built_ = true;
    WalkUi(scene.roots(), mapping, [&](GameObject& obj, const UiNodeState& state) {
        // A subtree at zero alpha may still hold a group that ignores its parents' alpha.
        if (state.alpha <= 0) return;
        for (auto& c : obj.components()) {
            Graphic* g = c->AsGraphic();
            if (!g || !g->enabled() || g->destroyed()) continue;
            // The scale is handed over before GetMesh, and hash and version are read after it, so
            // the item describes the mesh that will be drawn.
            g->SetRenderScale(state.world.ScaleFactor() * mapping.scaleFactor());
            const MeshBuilder& mesh = g->GetMesh();
            if (mesh.currentIndexCount() == 0) continue;
            DrawItem item;
            item.graphic = g;
            item.drawId = g->drawId();
            item.meshHash = g->meshHash();
            item.meshVersion = g->meshVersion();
            if (Texture* t = g->mainTexture()) {
                item.textureUid = t->uid();
                item.textureVersion = t->version();
            }
            item.world = state.world;
            item.mul = {g->tint.r, g->tint.g, g->tint.b, g->tint.a * state.alpha};
            item.clip = state.clip;
            item.bounds = ScreenBox(g->meshBounds(), state.world, mapping, kBoundsPad);
            if (state.clip) item.bounds = PixelRect::Intersect(item.bounds, *state.clip);
            // An item clipped away entirely is left out, which Damage then sees as one that
            // disappeared.
            if (item.bounds.empty()) continue;
            items_.push_back(item);
        }
    }, UiSkip::Invisible);
}

void DrawList::DrawItemClipped(Renderer& renderer, const DrawItem& item,
                               const std::optional<PixelRect>& clip) const {
    const MeshBuilder& mesh = item.graphic->GetMesh();
    const Color mul = item.mul;
    // verts_ is a scratch buffer reused from item to item to save allocations. Drawing therefore
    // changes it even though the method is const, and one list must not be drawn from two threads
    // at once.
    verts_.resize(static_cast<size_t>(mesh.currentVertCount()));
    for (int i = 0; i < mesh.currentVertCount(); ++i) {
        const UIVertex& v = mesh.vertex(i);
        verts_[static_cast<size_t>(i)] = {mapping_.CanvasToScreen(item.world.Apply(v.position)),
                                          v.color * mul, v.uv};
    }
    renderer.SetClip(clip);
    renderer.DrawMesh(verts_.data(), static_cast<int>(verts_.size()), mesh.indices().data(),
                      mesh.currentIndexCount(), item.graphic->mainTexture());
}

void DrawList::Draw(Renderer& renderer) const {
    for (const DrawItem& item : items_) DrawItemClipped(renderer, item, item.clip);
    renderer.SetClip(std::nullopt);
}

void DrawList::DrawAreas(Renderer& renderer, const std::vector<PixelRect>& areas) const {
    for (const PixelRect& area : areas) {
        renderer.ClearArea(area);
        for (const DrawItem& item : items_) {
            PixelRect hit = PixelRect::Intersect(item.bounds, area);
            if (hit.empty()) continue;
            // Without the clip to the area, an item reaching beyond it would be painted again over
            // pixels that were not cleared, and translucent colours would blend twice.
            PixelRect clip = item.clip ? PixelRect::Intersect(*item.clip, area) : area;
            DrawItemClipped(renderer, item, clip);
        }
    }
    renderer.SetClip(std::nullopt);
}

std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects, size_t maxRects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
                rects.end());
    // Touching rectangles first, until no two touch.
    for (bool merged = true; merged;) {
        merged = false;
        // Both loops stop after a merge, since the grown rectangle may now touch ones already
        // passed. Each merge shortens the list, so the passes end.
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (Touch(rects[i], rects[j])) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                }
    }
    // Then the cheapest pairs while there are too many; a union may reach others, so the
    // touching pass runs again after each.
    while (rects.size() > std::max<size_t>(1, maxRects)) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // No two rectangles overlap here, so the extra area cannot be negative and -1 can
                // mean that no pair was chosen yet. Two 10 by 10 squares at x 0 and x 20 have a
                // union of 30 by 10, which costs 300 - 200 = 100.
                long long extra = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (best < 0 || extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        rects[bi] = Union(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<long>(bj));
        return MergeRects(std::move(rects), maxRects);
    }
    return rects;
}

std::vector<PixelRect> Damage(const DrawList& before, const DrawList& after) {
    const ScreenMapping& m = after.mapping();
    const PixelRect screen{0, 0, m.screenWidth, m.screenHeight};
    if (!before.built() || before.mapping().screenWidth != m.screenWidth ||
        before.mapping().screenHeight != m.screenHeight)
        return {screen};

    std::unordered_map<std::uint64_t, size_t> old;
    old.reserve(before.items().size());
    // emplace keeps the first index if a drawId occurs twice.
    for (size_t i = 0; i < before.items().size(); ++i) old.emplace(before.items()[i].drawId, i);

    std::vector<PixelRect> rects;
    std::vector<bool> kept(before.items().size(), false);
    // Rank among the items both lists hold: an item whose rank changed was drawn in another
    // order relative to some other item, and their overlap lies inside its boxes.
    std::vector<size_t> oldRank(before.items().size(), 0);
    for (const DrawItem& item : after.items()) {
        auto it = old.find(item.drawId);
        if (it != old.end()) kept[it->second] = true;
    }
    // Ranks skip items that went away. From A B C to A C, C has rank 1 in both lists and does not
    // count as moved; from A B C to A C B, both B and C do.
    for (size_t i = 0, rank = 0; i < before.items().size(); ++i)
        if (kept[i]) oldRank[i] = rank++;
    size_t newRank = 0;
    for (const DrawItem& item : after.items()) {
        auto it = old.find(item.drawId);
        if (it == old.end()) {
            rects.push_back(item.bounds);
            continue;
        }
        const DrawItem& was = before.items()[it->second];
        const bool moved = oldRank[it->second] != newRank;
        // The order of the tests matters: MeshChangeBoxes adds its smaller boxes itself and
        // returns true, which keeps the full boxes out. A moved item skips it, because its whole
        // box may now lie over or under others.
        if (moved || (!item.SamePicture(was) && !MeshChangeBoxes(item, was, m, rects))) {
            rects.push_back(was.bounds);
            rects.push_back(item.bounds);
        }
        ++newRank;
    }
    for (size_t i = 0; i < before.items().size(); ++i)
        if (!kept[i]) rects.push_back(before.items()[i].bounds);

    // Boxes wholly off the screen become empty here, and MergeRects drops them.
    for (PixelRect& r : rects) r = PixelRect::Intersect(r, screen);
    std::vector<PixelRect> merged = MergeRects(std::move(rects), 8);
    // Past about half the screen, one full redraw is cheaper than many partial ones.
    long long area = 0;
    // The merged rectangles are disjoint, so the sum counts no pixel twice. On a 100 by 100
    // screen, 5000 damaged pixels stay partial and 5001 cause a full redraw.
    for (const PixelRect& r : merged) area += Area(r);
    if (area * 2 > Area(screen)) return {screen};
    return merged;
}

}  // namespace brenvik
