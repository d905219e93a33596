#include "platform/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/log.h"
#include "platform/scaled_copies.h"
#include "platform/soft_triangles.h"
#include "platform/texture.h"

namespace brenvik {

namespace {
// The software renderer's native layout: its fills and blits have fast paths for it.
constexpr Uint32 kHeadlessFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL counts the starts of a subsystem, so one that is already running is not started again. error
// may be null.
bool EnsureVideo(std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (error) *error = std::string("video start-up failed: ") + SDL_GetError();
    return false;
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

// Returns null, with the reason in error if that is given, when video, the window or every kind of
// renderer fails. Asking for an accelerated window can still yield a software one, and software_
// records what was obtained.
std::unique_ptr<SdlRenderer> SdlRenderer::CreateWindowed(const std::string& title, int width,
                                                         int height, bool software, bool resizable,
                                                         std::string* error) {
    // Must be decided before the window exists: a window backed by a broken GL kills the
    // process later with an error that cannot be caught.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!EnsureVideo(error)) return nullptr;
    Uint32 flags =
        SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0) | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = nullptr;
    // The attempts run from best to plainest: accelerated with vsync, accelerated without it, then
    // software drawing into the window's own surface.
    if (!software)
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!software && !r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_Surface* windowSurface = nullptr;
    if (!r) {
        software = true;
        // Repeated for the case where acceleration was wanted but failed. It has to be set before
        // the window surface is requested, since that is when SDL picks how the surface reaches
        // the screen.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // This surface belongs to the window, so it is kept apart from surface_ and not freed by
        // the destructor.
        windowSurface = SDL_GetWindowSurface(window);
        if (windowSurface) r = SDL_CreateSoftwareRenderer(windowSurface);
    }
    if (!r) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        // No SdlRenderer owns the window yet, so it has to be destroyed by hand.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->window_ = window;
    out->renderer_ = r;
    out->software_ = software;
    out->windowSurface_ = windowSurface;
    // Reads renderer_ and software_, so both must be set before this call.
    out->ResetScaledCopies();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return out;
}

// Draws into a surface in memory, without a window and without starting SDL's video subsystem. The
// object owns that surface through surface_, which is also how ResizeHeadless recognises this
// mode.
std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(int width, int height,
                                                         std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "headless size must be positive";
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kHeadlessFormat);
    if (!surface) {
        if (error) *error = std::string("cannot allocate the frame: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        if (error) *error = std::string("cannot create a software renderer: ") + SDL_GetError();
        // A software renderer does not own the surface it draws into, so the surface is freed
        // separately.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->surface_ = surface;
    out->renderer_ = r;
    out->software_ = true;
    out->ResetScaledCopies();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return out;
}

// Must follow each change of renderer_, because the copies are made for one renderer. An
// accelerated renderer leaves scaled_ null, which BeginFrame and DrawAsRect test before using it.
void SdlRenderer::ResetScaledCopies() {
    scaled_.reset();
    if (software_) scaled_ = std::make_unique<ScaledCopies>(renderer_);
}

// The order matters. SDL_DestroyRenderer also destroys the renderer's textures, so the holders of
// such textures let go first. The surface and the window outlive the renderer that draws into
// them.
SdlRenderer::~SdlRenderer() {
    scaled_.reset();
    if (renderer_) {
        Texture::ForgetRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

// Builds the new surface and renderer completely before touching the old pair, so a false result
// leaves the old frame usable. The old pixels are not carried over, so the next frame has to be
// drawn in full. Also returns false for a windowed renderer.
bool SdlRenderer::ResizeHeadless(int width, int height) {
    if (!surface_ || width <= 0 || height <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kHeadlessFormat);
    if (!surface) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return false;
    }
    scaled_.reset();
    Texture::ForgetRenderer(renderer_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    surface_ = surface;
    renderer_ = r;
    ResetScaledCopies();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return true;
}

// An accelerated renderer follows its window by itself and needs nothing here. A software renderer
// is tied to one surface, so a new one is made for the surface SDL hands out after the resize, and
// the next frame must be drawn in full.
bool SdlRenderer::WindowResized() {
    if (!windowSurface_) return true;
    SDL_Surface* ws = SDL_GetWindowSurface(window_);  // remade by SDL at the new size
    SDL_Renderer* r = ws ? SDL_CreateSoftwareRenderer(ws) : nullptr;
    if (!r) {
        Log::Warning(std::string("cannot draw into the resized window: ") + SDL_GetError());
        return false;
    }
    scaled_.reset();
    Texture::ForgetRenderer(renderer_);
    SDL_DestroyRenderer(renderer_);
    renderer_ = r;
    windowSurface_ = ws;
    ResetScaledCopies();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return true;
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

// Reports what the renderer in use really does, since CreateWindowed may have fallen back to one
// without vsync.
bool SdlRenderer::vsync() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

// Asks the renderer rather than the window, because on a high-DPI display the window can have more
// pixels than the size it was opened with. A failed query leaves 0.
int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::BeginFrame() {
    ResetCounters();
    if (scaled_) scaled_->NextFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.reset();
    Color c = clearColor();
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::BeginPartialFrame() {
    ResetCounters();
    if (scaled_) scaled_->NextFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.reset();
}

void SdlRenderer::ClearArea(const PixelRect& area) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.reset();
    Color c = clearColor();
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect r{area.x, area.y, area.width, area.height};
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawMesh(const DrawVertex* verts, int vertexCount, const int* indices,
                           int indexCount, Texture* texture) {
    if (vertexCount <= 0 || indexCount < 3) return;
    xy_.resize(static_cast<size_t>(vertexCount) * 2);
    uv_.resize(static_cast<size_t>(vertexCount) * 2);
    rgba_.resize(static_cast<size_t>(vertexCount) * 4);
    for (int i = 0; i < vertexCount; ++i) {
        const DrawVertex& v = verts[i];
        size_t k = static_cast<size_t>(i);
        xy_[k * 2] = v.position.x;
        xy_[k * 2 + 1] = v.position.y;
        uv_[k * 2] = v.uv.x;
        uv_[k * 2 + 1] = v.uv.y;
        rgba_[k * 4] = ToByte(v.color.r);
        rgba_[k * 4 + 1] = ToByte(v.color.g);
        rgba_[k * 4 + 2] = ToByte(v.color.b);
        rgba_[k * 4 + 3] = ToByte(v.color.a);
    }
    // Whole triangles with valid indices only; SDL rejects the whole call otherwise.
    int whole = indexCount / 3 * 3;
    bool valid = true;
    for (int i = 0; i < whole && valid; ++i) valid = indices[i] >= 0 && indices[i] < vertexCount;
    std::vector<int> filtered;
    const int* idx = indices;
    if (!valid) {
        for (int t = 0; t < whole; t += 3) {
            bool ok = true;
            for (int j = 0; j < 3; ++j)
                ok = ok && indices[t + j] >= 0 && indices[t + j] < vertexCount;
            if (ok) filtered.insert(filtered.end(), indices + t, indices + t + 3);
        }
        idx = filtered.data();
        whole = static_cast<int>(filtered.size());
        if (whole == 0) return;
    }
    SDL_Texture* tex = texture ? texture->ForRenderer(renderer_) : nullptr;
    if (!software_) {
        SDL_RenderGeometryRaw(renderer_, tex, xy_.data(), sizeof(float) * 2,
                              reinterpret_cast<const SDL_Color*>(rgba_.data()), 4,
                              tex ? uv_.data() : nullptr, sizeof(float) * 2, vertexCount, idx,
                              whole, sizeof(int));
        CountMesh(vertexCount);
        return;
    }
    // SDL's software rasteriser scans each triangle's bounding box pixel by pixel; pairs of
    // triangles that form an axis-aligned rectangle (glyphs, panels, the bands of discs) are
    // far cheaper as a fill or a blit, so draw those that way, in order.
    pending_.clear();
    SDL_Surface* target = surface_ ? surface_ : windowSurface_;
    const bool ownFill = CanFillTriangles(target);
    auto flush = [&] {
        if (pending_.empty()) return;
        if (ownFill) {  // keeps the vertices' fractions (see soft_triangles.h)
            SDL_RenderFlush(renderer_);  // what SDL queued lies underneath
            FillTriangles(target, clip_.value_or(PixelRect{0, 0, target->w, target->h}), verts,
                          pending_.data(), static_cast<int>(pending_.size()), tex ? texture : nullptr);
            pending_.clear();
            return;
        }
        SDL_RenderGeometryRaw(renderer_, tex, xy_.data(), sizeof(float) * 2,
                              reinterpret_cast<const SDL_Color*>(rgba_.data()), 4,
                              tex ? uv_.data() : nullptr, sizeof(float) * 2, vertexCount,
                              pending_.data(), static_cast<int>(pending_.size()), sizeof(int));
        pending_.clear();
    };
    for (int t = 0; t < whole; t += 3) {
        if (t + 6 <= whole && DrawAsRect(verts, idx + t, tex, texture, false)) {
            flush();  // earlier triangles first
            DrawAsRect(verts, idx + t, tex, texture, true);
            t += 3;
            continue;
        }
        pending_.insert(pending_.end(), idx + t, idx + t + 3);
    }
    flush();
    CountMesh(vertexCount);
}

bool SdlRenderer::DrawAsRect(const DrawVertex* v, const int* six, SDL_Texture* tex,
                             Texture* texture, bool draw) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 6; ++i) {
        const Vector2 p = v[six[i]].position;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const float eps = 1e-3f;
    const DrawVertex* tl = nullptr;
    const DrawVertex* br = nullptr;
    bool corner[4] = {false, false, false, false};
    for (int i = 0; i < 6; ++i) {
        const DrawVertex& d = v[six[i]];
        bool left = std::fabs(d.position.x - x0) < eps, right = std::fabs(d.position.x - x1) < eps;
        bool top = std::fabs(d.position.y - y0) < eps, bottom = std::fabs(d.position.y - y1) < eps;
        if (!(left || right) || !(top || bottom)) return false;
        corner[(right ? 1 : 0) + (bottom ? 2 : 0)] = true;
        if (left && top) tl = &d;
        if (right && bottom) br = &d;
        if (!(d.color == v[six[0]].color)) return false;
    }
    if (!tl || !br || !corner[0] || !corner[1] || !corner[2] || !corner[3]) return false;
    // The two triangles must cover the rectangle, not fold over one half of it.
    auto area = [&](const int* t) {
        Vector2 a = v[t[0]].position, b = v[t[1]].position, c = v[t[2]].position;
        return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    };
    float w = x1 - x0, h = y1 - y0;
    if (std::fabs(area(six) + area(six + 3) - w * h) > 0.01f * w * h + eps) return false;
    const Color c = v[six[0]].color;
    if (w < eps || h < eps) return true;  // nothing to draw (blank glyphs)
    if (!tex) {
        // A fill covers the pixels whose centres lie inside it, as the triangle rasteriser
        // does, so a band of a disc ends where its slanted neighbours and its soft rim begin.
        // (Rounding outwards instead pushes opaque pixels into the rim and shows as steps.)
        // Edges that fall exactly on a pixel centre take that pixel: an overlap of the same
        // colour cannot be seen where a seam could. A translucent fill takes this path only
        // when its edges lie on whole pixels (a screen shade, a bar), where no pixel is drawn
        // twice.
        const std::uint8_t alpha = ToByte(c.a);
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
        if (alpha != 255 && !(whole(x0) && whole(y0) && whole(x1) && whole(y1))) return false;
        const float fx0 = std::ceil(x0 - 0.5f - 1e-3f), fy0 = std::ceil(y0 - 0.5f - 1e-3f);
        const float fx1 = std::floor(x1 + 0.5f + 1e-3f), fy1 = std::floor(y1 + 0.5f + 1e-3f);
        if (fx1 <= fx0 || fy1 <= fy0) return true;
        const SDL_FRect fill{fx0, fy0, fx1 - fx0, fy1 - fy0};
        if (!draw) return true;
        SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), alpha);
        // An opaque fill needs no blending, which makes it a plain memory fill.
        if (alpha == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &fill);
        if (alpha == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }
    // Edges rounded to whole pixels, so pictures that share an edge meet without a seam.
    const float rx0 = std::round(x0), ry0 = std::round(y0);
    const SDL_FRect dst{rx0, ry0, std::round(x1) - rx0, std::round(y1) - ry0};
    if (dst.w <= 0 || dst.h <= 0) return true;
    if (br->uv.x < tl->uv.x || br->uv.y < tl->uv.y) return false;
    for (int i = 0; i < 6; ++i) {
        const DrawVertex& d = v[six[i]];
        float u = std::fabs(d.position.x - x0) < eps ? tl->uv.x : br->uv.x;
        float uvv = std::fabs(d.position.y - y0) < eps ? tl->uv.y : br->uv.y;
        if (std::fabs(d.uv.x - u) > 1e-4f || std::fabs(d.uv.y - uvv) > 1e-4f) return false;
    }
    const float tw = static_cast<float>(texture->width()),
                th = static_cast<float>(texture->height());
    SDL_Rect src{static_cast<int>(std::lround(tl->uv.x * tw)),
                 static_cast<int>(std::lround(tl->uv.y * th)), 0, 0};
    src.w = static_cast<int>(std::lround(br->uv.x * tw)) - src.x;
    src.h = static_cast<int>(std::lround(br->uv.y * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;
    if (!draw) return true;
    // Scaled on a software renderer: from a copy at the size on screen (see ScaledCopies).
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    if (scaled_ && (src.w != dw || src.h != dh))
        if (SDL_Texture* copy = scaled_->Get(*texture, src, dw, dh)) {
            tex = copy;
            src = {0, 0, dw, dh};
        }
    SDL_SetTextureColorMod(tex, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(tex, ToByte(c.a));
    SDL_RenderCopyF(renderer_, tex, &src, &dst);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& clip) {
    clip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
    if (r.w == 0 || r.h == 0) r = {-1, -1, 1, 1};  // SDL treats an empty rect as "no clip"
    SDL_RenderSetClipRect(renderer_, &r);
}

// SDL may queue drawing commands, so a surface needs a flush before its pixels are complete. A
// software window then copies its surface to the screen, while a headless frame has nothing to
// show and stops at the flush.
void SdlRenderer::Present() {
    if (windowSurface_) {
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurface(window_);
    } else if (window_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

// Only a window drawn through its surface can show parts of a frame; other targets present the
// whole of it.
void SdlRenderer::PresentAreas(const std::vector<PixelRect>& areas) {
    if (!windowSurface_) {
        Present();
        return;
    }
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> rects;
    for (const PixelRect& a : areas) rects.push_back({a.x, a.y, a.width, a.height});
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

Color SdlRenderer::Capture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // Rows follow each other without padding: in a capture 100 wide, pixel (3, 2) starts at byte
    // (2 * 100 + 3) * 4 = 812.
    const std::uint8_t* p =
        rgba.data() +
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// An empty rect means the whole frame; another one is cut to the frame, so the capture can be
// smaller than requested. A rect at x -10 with width 50 yields x 0 and width 40. A width of 0 in
// the result means nothing was read. For an accelerated window, capture before Present, as SDL
// does not keep the back buffer afterwards.
SdlRenderer::Capture SdlRenderer::CaptureRGBA(PixelRect rect) const {
    Capture out;
    PixelRect full{0, 0, outputWidth(), outputHeight()};
    rect = rect.empty() ? full : PixelRect::Intersect(rect, full);
    if (rect.empty()) return out;
    out.width = rect.width;
    out.height = rect.height;
    out.rgba.resize(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 4);
    SDL_Rect r{rect.x, rect.y, rect.width, rect.height};
    // RGBA32 means the byte order R, G, B, A on every machine, which Capture::At and SavePNG rely
    // on.
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             rect.width * 4) != 0) {
        Log::Warning(std::string("reading the frame failed: ") + SDL_GetError());
        return {};
    }
    return out;
}

bool SdlRenderer::SavePNG(const std::string& path, PixelRect rect, bool rgb24) const {
    Capture cap = CaptureRGBA(rect);
    if (cap.width == 0) {
        Log::Warning("nothing to capture for " + path);
        return false;
    }
    // The surface borrows the pixels of cap instead of copying them, so cap has to live until the
    // surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(cap.rgba.data(), cap.width, cap.height, 32,
                                                        cap.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (s && rgb24) {
        // Pictures for other programs carry no alpha channel.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(s);
        s = rgb;
    }
    // Null if wrapping the pixels failed or if the conversion to RGB24 did.
    if (!s) return false;
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // Written beside the target and renamed, so a failed write never leaves half a picture.
    std::string tmp = path + ".tmp";
    bool ok = IMG_SavePNG(s, tmp.c_str()) == 0;
    SDL_FreeSurface(s);
    // Replaces a picture already at the target. The call also overwrites ec, so an error left by
    // create_directories does not count once the file has been written.
    if (ok) std::filesystem::rename(tmp, target, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        Log::Warning("cannot write " + path + ": " +
                     (ok ? ec.message() : std::string(IMG_GetError())));
        return false;
    }
    return true;
}

}  // namespace brenvik
