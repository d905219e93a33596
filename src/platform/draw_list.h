#pragma once
// One frame's picture as a list: every graphic that drawing the scene puts on the screen, in
// draw order, with everything that decides its pixels (mesh, texture, transform, colour
// multiplier, clip). Comparing the lists of two frames tells which screen areas changed
// (Damage), so a frame whose list equals the last one's needs no drawing at all, and a frame
// that changed a little redraws only the rectangles that changed.
//
// Change tracking is generic: a graphic's mesh is hashed when it is rebuilt (colour, size,
// text, sprite and any subclass field feed the mesh), its world transform and accumulated
// group alpha are read from the walk, and an object deactivated, destroyed, clipped away or
// at zero alpha simply leaves the list. New widgets need nothing special.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/renderer.h"
#include "platform/screen_mapping.h"

namespace brenvik {

class Graphic;
class Scene;

struct DrawItem {
    Graphic* graphic = nullptr;  // valid only during the frame the list was built in
    std::uint64_t drawId = 0;
    std::uint64_t meshHash = 0;
    std::uint64_t meshVersion = 0;
    std::uint64_t textureUid = 0, textureVersion = 0;
    Affine2D world;
    Color mul;  // tint times the accumulated group alpha
    std::optional<PixelRect> clip;
    PixelRect bounds;  // the screen pixels it may touch, clip applied

    // Whether two items put the same pixels on the screen (same graphic, same inputs).
    bool SamePicture(const DrawItem& o) const;
    // The same but for the mesh.
    bool SameButMesh(const DrawItem& o) const;
};

class DrawList {
  public:
    // Walks the scene as drawing does, rebuilding dirty meshes.
    void Build(Scene& scene, const ScreenMapping& mapping);
    const std::vector<DrawItem>& items() const { return items_; }
    const ScreenMapping& mapping() const { return mapping_; }
    bool built() const { return built_; }

    // Draws every item over whatever the renderer holds (BeginFrame and Present are the
    // caller's).
    void Draw(Renderer& renderer) const;
    // Redraws only the given screen areas (disjoint rectangles): each is cleared to the
    // renderer's clear colour and drawn with every item that overlaps it, clipped to it.
    void DrawAreas(Renderer& renderer, const std::vector<PixelRect>& areas) const;

  private:
    void DrawItemClipped(Renderer& renderer, const DrawItem& item,
                         const std::optional<PixelRect>& clip) const;

    std::vector<DrawItem> items_;
    ScreenMapping mapping_;
    bool built_ = false;
    mutable std::vector<DrawVertex> verts_;
};

// The screen areas where the pictures of two lists may differ, as a few disjoint rectangles
// inside the screen: the old and new boxes of every item that changed, moved in the drawing
// order, appeared or went away. An item whose mesh alone changed, in one rebuild, damages only
// the boxes of the triangles between the parts the old and new mesh share at their start and
// end (a line growing at its end damages its end). Empty when both lists show the same picture. A list that was
// never built, or a different screen size, damages the whole screen.
std::vector<PixelRect> Damage(const DrawList& before, const DrawList& after);

// Merges rectangles into at most maxRects disjoint ones that cover them all (overlapping or
// touching ones first, then the pair whose union adds the least area).
std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects, size_t maxRects);

}  // namespace brenvik
