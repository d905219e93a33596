#pragma once
// The mesh a Graphic fills in OnPopulateMesh: vertices in the graphic's local space (the same
// space as RectTransform::rect(), y up) with a colour and a texture coordinate (0..1, v down
// the texture), and triangles as index triples into the vertex list.
#include <vector>

#include "platform/geometry.h"

namespace brenvik {

struct UIVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

class MeshBuilder {
  public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(Vector2 position, Color color, Vector2 uv = {}) {
        vertices_.push_back({position, color, uv});
    }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    // Indices refer to vertices added so far (not checked until drawing, which skips bad ones).
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // Adds four vertices and the triangles (0,1,2) and (2,3,0) over them.
    void AddQuad(const UIVertex (&quad)[4]);
    // Adds a list of vertices taken three by three as triangles (no sharing).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    // The mesh as a flat list of triangle vertices, three per triangle, in index order. For a
    // Text this is six vertices per character (see text.h).
    void GetUIVertexStream(std::vector<UIVertex>& out) const;

    UIVertex& vertex(int i) { return vertices_[static_cast<size_t>(i)]; }
    const UIVertex& vertex(int i) const { return vertices_[static_cast<size_t>(i)]; }
    void SetUIVertex(const UIVertex& v, int i) { vertices_[static_cast<size_t>(i)] = v; }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

  private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace brenvik
