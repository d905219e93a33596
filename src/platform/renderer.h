#pragma once
// Drawing the scene. DrawScene walks the scene in hierarchy order (roots, then each object's
// children in sibling order; later draws on top), skips inactive or destroyed objects and
// graphics that are not enabled, and hands each graphic's mesh to a Renderer in screen pixels
// with the colour multiplied by the graphic's tint and the accumulated CanvasGroup alpha.
// RectMask components clip their subtree with a scissor rectangle. Drawing changes no state
// of the scene except rebuilding dirty meshes.
//
// Frame contract for the engine loop:
//     scene.SetCanvasSize(mapping.canvasSize());
//     scene.Update(); RunLayout(scene);
//     renderer.BeginFrame(); DrawScene(scene, renderer, mapping); renderer.Present();
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/screen_mapping.h"

namespace brenvik {

class Scene;
class Texture;

// A vertex in screen pixels (origin top-left, y down).
struct DrawVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

// Integer pixel rectangle, origin top-left, y down.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
    bool empty() const { return width <= 0 || height <= 0; }
    static PixelRect Intersect(const PixelRect& a, const PixelRect& b);
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    void SetClearColor(Color c) { clearColor_ = c; }
    Color clearColor() const { return clearColor_; }

    // Clears to the clear colour and removes any clip.
    virtual void BeginFrame() = 0;
    // Used only when keepsFrame(): starts a frame that redraws some areas over the last one
    // (resets the counters, keeps the pixels), and fills one area with the clear colour (no
    // blending), leaving the clip unset.
    virtual void BeginPartialFrame() {}
    virtual void ClearArea(const PixelRect& /*area*/) {}
    // Triangles (index triples into verts); texture nullptr draws vertex colours only.
    virtual void DrawMesh(const DrawVertex* verts, int vertexCount, const int* indices,
                          int indexCount, Texture* texture) = 0;
    // Limits later draws to a rectangle; nullopt draws everywhere.
    virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
    // Shows the frame (a window) or keeps it for capture (headless).
    virtual void Present() = 0;
    // Shows only the given areas of the frame where the output can (a window surface); the
    // whole frame otherwise.
    virtual void PresentAreas(const std::vector<PixelRect>& /*areas*/) { Present(); }
    // Whether the pixels of a presented frame stay in place for the next one, so that a
    // frame may redraw only what changed (memory surfaces, software windows; not GPU back
    // buffers, which are undefined after a swap).
    virtual bool keepsFrame() const { return false; }
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    // Counters of the last frame (for benchmarks and tests).
    int meshesDrawn() const { return meshes_; }
    int verticesDrawn() const { return vertices_; }

  protected:
    void CountMesh(int vertexCount) {
        ++meshes_;
        vertices_ += vertexCount;
    }
    void ResetCounters() { meshes_ = vertices_ = 0; }

  private:
    Color clearColor_ = Color::Black();
    int meshes_ = 0, vertices_ = 0;
};

void DrawScene(Scene& scene, Renderer& renderer, const ScreenMapping& mapping);

}  // namespace brenvik
