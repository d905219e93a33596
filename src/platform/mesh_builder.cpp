/*
 * Appends geometry by offsetting new triangle indices by the vertex count from before the call, so
 * triangles already in the mesh keep their vertices.
 */
#include "platform/mesh_builder.h"

namespace brenvik {

void MeshBuilder::AddQuad(const UIVertex (&quad)[4]) {
    int start = currentVertCount();
    for (const UIVertex& v : quad) vertices_.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void MeshBuilder::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    int start = currentVertCount();
    // Integer division drops an incomplete last triangle: 8 vertices give 8 / 3 * 3 = 6.
    size_t whole = stream.size() / 3 * 3;
    for (size_t i = 0; i < whole; ++i) vertices_.push_back(stream[i]);
    for (size_t i = 0; i < whole; i += 3) {
        int k = start + static_cast<int>(i);
        AddTriangle(k, k + 1, k + 2);
    }
}

void MeshBuilder::GetUIVertexStream(std::vector<UIVertex>& out) const {
    out.clear();
    out.reserve(indices_.size());
    for (int i : indices_)
        if (i >= 0 && i < currentVertCount()) out.push_back(vertices_[static_cast<size_t>(i)]);
}

}  // namespace brenvik
