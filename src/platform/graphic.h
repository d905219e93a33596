#pragma once
// Base of everything drawn: a component that turns its RectTransform's rectangle into a mesh.
//
// The mesh is built in local space by OnPopulateMesh and cached; it is rebuilt before the next
// draw (or GetMesh) only when it is dirty. Changing `color`, the rectangle's size or pivot,
// the texture or the render scale marks it dirty automatically; subclasses whose own fields
// change the mesh call SetVerticesDirty (or compare their fields in MeshInputsChanged).
// Drawing multiplies every vertex colour by `tint` (button feedback) and the CanvasGroup alpha.
#include <cstdint>

#include "platform/game_object.h"
#include "platform/geometry.h"
#include "platform/mesh_builder.h"

namespace brenvik {

class Texture;

class Graphic : public Component {
  public:
    Graphic();
    Graphic* AsGraphic() override { return this; }
    Color color = Color::White();
    // Whether pointer events can hit this graphic (see EventSystem).
    bool raycastTarget = true;
    // Multiplies the drawn colour without touching `color`; set by Selectable's colour tint.
    Color tint = Color::White();

    // The texture the mesh's uvs refer to; nullptr draws solid vertex colours.
    virtual Texture* mainTexture() const { return nullptr; }

    // Fills mb (already cleared) with the mesh in local space. The default is one quad over
    // rect() in `color` with uvs (0,1) bottom-left .. (1,0) top-right.
    virtual void OnPopulateMesh(MeshBuilder& mb);
    // Forces a rebuild before the next draw.
    void SetVerticesDirty() { dirty_ = true; }
    bool verticesDirty() const { return dirty_; }
    // The cached mesh, rebuilt first when dirty.
    const MeshBuilder& GetMesh();
    // What change tracking compares between frames (valid after GetMesh): an id no other
    // graphic of the process ever has, a hash of the mesh's vertices and indices, and the
    // box around the mesh's vertices in local space.
    std::uint64_t drawId() const { return drawId_; }
    std::uint64_t meshHash() const { return meshHash_; }
    const Rect& meshBounds() const { return meshBounds_; }
    // Rebuilds so far, and the mesh as it was before the last one: comparing the two finds
    // the triangles a rebuild changed (a line that grew at its end).
    std::uint64_t meshVersion() const { return meshVersion_; }
    const MeshBuilder& previousMesh() const { return previousMesh_; }

    // Screen pixels per local unit at the last draw (1 before any); text rasterises at it.
    float renderScale() const { return renderScale_; }
    // Called by the renderer before GetMesh; marks dirty when a subclass cares (see
    // RenderScaleMatters).
    void SetRenderScale(float pixelsPerUnit);

    // Hit test refinement in local space, after the rectangle test (a disc tests its circle).
    virtual bool RaycastLocal(Vector2 /*localPoint*/) const { return true; }

  protected:
    // True when a subclass field that shapes the mesh changed since the last build. Called
    // once per GetMesh; implementations compare against a snapshot taken in OnPopulateMesh.
    virtual bool MeshInputsChanged() { return false; }
    // Whether a change of render scale needs a rebuild (text: yes).
    virtual bool RenderScaleMatters(float /*oldScale*/, float /*newScale*/) const { return false; }

  private:
    void NoteMeshBuilt();
    MeshBuilder mesh_;
    MeshBuilder previousMesh_;
    std::uint64_t meshVersion_ = 0;
    std::uint64_t drawId_;
    std::uint64_t meshHash_ = 0;
    Rect meshBounds_;
    bool dirty_ = true;
    bool built_ = false;
    Color builtColor_;
    Rect builtRect_;
    Texture* builtTexture_ = nullptr;
    float renderScale_ = 1;
};

}  // namespace brenvik
