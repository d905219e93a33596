/*
 * Caches the mesh of a graphic and rebuilds it only when something it was built from has changed.
 * GetMesh compares the current inputs with those of the last build; on a difference OnPopulateMesh
 * refills the mesh and NoteMeshBuilt derives its hash and bounds.
 */
#include "platform/graphic.h"

#include <algorithm>
#include <vector>

#include "platform/rect_transform.h"

namespace brenvik {

namespace {
std::uint64_t NextDrawId() {
    static std::uint64_t next = 0;
    return ++next;
}

// FNV-1a over the bytes of a range of plain values.
template <class T>
void HashRange(std::uint64_t& h, const std::vector<T>& values) {
    const auto* p = reinterpret_cast<const unsigned char*>(values.data());
    for (size_t i = 0, n = values.size() * sizeof(T); i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}
}  // namespace

Graphic::Graphic() : drawId_(NextDrawId()) {}

void Graphic::NoteMeshBuilt() {
    std::uint64_t h = 1469598103934665603ull;
    HashRange(h, mesh_.vertices());
    HashRange(h, mesh_.indices());
    meshHash_ = h;
    // Without vertices the loop below would leave its start values in place and produce a huge
    // negative size.
    if (mesh_.vertices().empty()) {
        meshBounds_ = {};
        return;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const UIVertex& v : mesh_.vertices()) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    meshBounds_ = {x0, y0, x1 - x0, y1 - y0};
}

void Graphic::OnPopulateMesh(MeshBuilder& mb) {
    Rect r = transform().rect();
    // Corners run clockwise from the bottom left. The second texture coordinate is 0 at the top
    // edge, because texture rows count downwards while UI y goes up.
    UIVertex quad[4] = {
        {{r.xMin(), r.yMin()}, color, {0, 1}},
        {{r.xMin(), r.yMax()}, color, {0, 0}},
        {{r.xMax(), r.yMax()}, color, {1, 0}},
        {{r.xMax(), r.yMin()}, color, {1, 1}},
    };
    mb.AddQuad(quad);
}

void Graphic::SetRenderScale(float pixelsPerUnit) {
    if (pixelsPerUnit == renderScale_) return;
    if (RenderScaleMatters(renderScale_, pixelsPerUnit)) dirty_ = true;
    renderScale_ = pixelsPerUnit;
}

const MeshBuilder& Graphic::GetMesh() {
    Rect r = transform().rect();
    Texture* tex = mainTexture();
    bool changed = MeshInputsChanged();  // always called so subclasses keep their snapshot
    if (dirty_ || changed || !built_ || !(builtColor_ == color) || !(builtRect_ == r) ||
        builtTexture_ != tex) {
        // The last mesh is kept in previousMesh_; the one before it is cleared and refilled.
        std::swap(previousMesh_, mesh_);
        mesh_.Clear();
        OnPopulateMesh(mesh_);
        ++meshVersion_;
        NoteMeshBuilt();
        built_ = true;
        dirty_ = false;
        builtColor_ = color;
        builtRect_ = r;
        builtTexture_ = mainTexture();  // building may create it (a glyph atlas)
    }
    return mesh_;
}

}  // namespace brenvik
