#include "platform/graphic.h"

#include "platform/rect_transform.h"

namespace brenvik {

void Graphic::OnPopulateMesh(MeshBuilder& mb) {
    Rect r = transform().rect();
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
        mesh_.Clear();
        OnPopulateMesh(mesh_);
        built_ = true;
        dirty_ = false;
        builtColor_ = color;
        builtRect_ = r;
        builtTexture_ = mainTexture();  // building may create it (a glyph atlas)
    }
    return mesh_;
}

}  // namespace brenvik
