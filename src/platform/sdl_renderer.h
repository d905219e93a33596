#pragma once
// The SDL2 back end of Renderer: a window (accelerated, or SDL's software renderer) or, for
// headless runs, a software renderer drawing into an in-memory surface. Every mesh goes
// through SDL_RenderGeometry, so the headless picture is what the window shows.
//
// A software window draws into the window's own surface, which keeps its pixels between
// frames: a frame may redraw and present only the areas that changed (PresentAreas sends
// just those to the display). An accelerated window asks for vsync.
//
// Create it after SDL_Init(SDL_INIT_VIDEO) (the factories call it when needed). For software
// rendering under X the factory sets SDL_FRAMEBUFFER_ACCELERATION=0 before making the window,
// since a broken GL cannot be recovered from once the window exists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace brenvik {

class ScaledCopies;

class SdlRenderer : public Renderer {
  public:
    // A window of width x height pixels; software = SDL's software renderer. nullptr and a
    // message in *error when no window can be made (e.g. no display).
    static std::unique_ptr<SdlRenderer> CreateWindowed(const std::string& title, int width,
                                                       int height, bool software, bool resizable,
                                                       std::string* error);
    // A software renderer on a width x height RGBA surface; works with SDL_VIDEODRIVER=dummy.
    static std::unique_ptr<SdlRenderer> CreateHeadless(int width, int height, std::string* error);
    ~SdlRenderer() override;

    void BeginFrame() override;
    void BeginPartialFrame() override;
    void ClearArea(const PixelRect& area) override;
    void DrawMesh(const DrawVertex* verts, int vertexCount, const int* indices, int indexCount,
                  Texture* texture) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void Present() override;
    void PresentAreas(const std::vector<PixelRect>& areas) override;
    bool keepsFrame() const override { return surface_ || windowSurface_; }
    int outputWidth() const override;
    int outputHeight() const override;

    // The mapping of the reference canvas onto the current output size.
    ScreenMapping mapping() const { return {outputWidth(), outputHeight()}; }
    // Headless only: a new surface size (the picture is cleared). False for windows.
    bool ResizeHeadless(int width, int height);
    // After the window changed size: a software window draws into the window's new surface
    // (the picture is undefined until the next full frame). False when that fails.
    bool WindowResized();
    // What drives the window: "opengl", "software" and the like (SDL's renderer name).
    std::string driverName() const;
    // Whether presenting waits for the display's refresh.
    bool vsync() const;

    // Pixels of the frame drawn so far, rows top first, 4 bytes RGBA each; the rectangle is
    // clipped to the output (an empty one reads the whole output). On a window call it before
    // Present (the back buffer is undefined afterwards); headless frames stay readable until
    // the next BeginFrame.
    struct Capture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        // Colour of one pixel of the capture; transparent black outside.
        Color At(int x, int y) const;
    };
    Capture CaptureRGBA(PixelRect rect = {}) const;
    // Writes CaptureRGBA(rect) as a PNG file (written whole or not at all). False and a log
    // line on failure.
    // rgb24: 24-bit RGB without alpha (pictures handed to other programs).
    bool SavePNG(const std::string& path, PixelRect rect = {}, bool rgb24 = false) const;

    bool headless() const { return surface_ != nullptr; }
    bool software() const { return software_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

  private:
    SdlRenderer() = default;
    // Draws two triangles (six indices) as one rectangle fill or blit when they form an
    // axis-aligned rectangle of one colour with matching uvs; false when they do not. With
    // draw false it only tells.
    bool DrawAsRect(const DrawVertex* verts, const int* six, SDL_Texture* tex, Texture* texture,
                    bool draw);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;        // headless target (owned)
    SDL_Surface* windowSurface_ = nullptr;  // software window target (the window's own)
    bool software_ = false;
    // Makes the scaled copies of a software renderer (again, after the renderer changed).
    void ResetScaledCopies();
    std::unique_ptr<ScaledCopies> scaled_;  // software only
    std::vector<float> xy_, uv_;
    std::vector<std::uint8_t> rgba_;
    std::vector<int> pending_;
    std::optional<PixelRect> clip_;  // as last set, for the triangles drawn here
};

}  // namespace brenvik
