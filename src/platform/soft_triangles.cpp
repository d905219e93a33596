#include "platform/soft_triangles.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/texture.h"

namespace brenvik {

namespace {
// Vertex positions in 1/256 pixel: exact integer edge tests, so two triangles that share an
// edge agree on every pixel along it.
constexpr int kSubBits = 8;
constexpr std::int64_t kOne = 1 << kSubBits, kHalf = kOne / 2;

struct Fixed {
    std::int64_t x, y;
};

Fixed ToFixed(Vector2 p) {
    return {static_cast<std::int64_t>(std::lround(p.x * static_cast<float>(kOne))),
            static_cast<std::int64_t>(std::lround(p.y * static_cast<float>(kOne)))};
}

// Twice the signed area of (a, b, p), in 1/256 pixel squared.
std::int64_t Edge(Fixed a, Fixed b, Fixed p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A point exactly on an edge belongs to the triangle on one side of it only: the one that
// runs along the edge in the directions below (the neighbour runs it the other way).
bool OwnsEdge(Fixed a, Fixed b) {
    const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
    return dy > 0 || (dy == 0 && dx < 0);
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

struct Channels {
    int rShift, gShift, bShift, aShift;
    bool hasAlpha;
};

// Reads a texture's pixels the way the renderer filters them, clamped at its edges.
struct Sampler {
    const std::uint8_t* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
    bool linear = true;
    std::array<int, 4> bytes{0, 1, 2, 3};  // where red, green, blue and alpha lie in a pixel

    Color Texel(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * pitch + x * 4;
        return {p[bytes[0]] / 255.f, p[bytes[1]] / 255.f, p[bytes[2]] / 255.f, p[bytes[3]] / 255.f};
    }
    Color At(float u, float v) const {
        const float x = u * static_cast<float>(w) - 0.5f, y = v * static_cast<float>(h) - 0.5f;
        if (!linear) return Texel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        const Color a = Texel(x0, y0), b = Texel(x0 + 1, y0), c = Texel(x0, y0 + 1), d = Texel(x0 + 1, y0 + 1);
        auto mix = [&](float p, float q, float r, float t) {
            return (p * (1 - fx) + q * fx) * (1 - fy) + (r * (1 - fx) + t * fx) * fy;
        };
        return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
    }
};

void FillOne(SDL_Surface* s, const Channels& ch, const SDL_Rect& area, const DrawVertex& va,
             const DrawVertex& vb, const DrawVertex& vc, const Sampler* tex) {
    Fixed a = ToFixed(va.position), b = ToFixed(vb.position), c = ToFixed(vc.position);
    const DrawVertex* pa = &va;
    const DrawVertex* pb = &vb;
    const DrawVertex* pc = &vc;
    std::int64_t area2 = Edge(a, b, c);
    if (area2 == 0) return;
    if (area2 < 0) {  // one winding for all, so "inside" is every edge test >= 0
        std::swap(b, c);
        std::swap(pb, pc);
        area2 = -area2;
    }
    const std::int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const std::int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Pixels whose centres may lie inside.
    const int x0 = std::max<int>(area.x, static_cast<int>((minX - kHalf + kOne - 1) >> kSubBits));
    const int x1 = std::min<int>(area.x + area.w - 1, static_cast<int>((maxX - kHalf) >> kSubBits));
    const int y0 = std::max<int>(area.y, static_cast<int>((minY - kHalf + kOne - 1) >> kSubBits));
    const int y1 = std::min<int>(area.y + area.h - 1, static_cast<int>((maxY - kHalf) >> kSubBits));
    if (x0 > x1 || y0 > y1) return;

    // Edge opposite each vertex; its value at a point, over area2, is that vertex's weight.
    const Fixed e[3][2] = {{b, c}, {c, a}, {a, b}};
    const DrawVertex* v[3] = {pa, pb, pc};
    std::int64_t rowStart[3], stepX[3], stepY[3], bias[3];
    const Fixed first{static_cast<std::int64_t>(x0) * kOne + kHalf,
                      static_cast<std::int64_t>(y0) * kOne + kHalf};
    for (int k = 0; k < 3; ++k) {
        rowStart[k] = Edge(e[k][0], e[k][1], first);
        stepX[k] = -(e[k][1].y - e[k][0].y) * kOne;
        stepY[k] = (e[k][1].x - e[k][0].x) * kOne;
        bias[k] = OwnsEdge(e[k][0], e[k][1]) ? 0 : -1;
    }
    const float inv = 1.f / static_cast<float>(area2);
    const bool flat = !tex && va.color == vb.color && vb.color == vc.color;
    const std::uint32_t alphaBits = ch.hasAlpha ? 0xffu << ch.aShift : 0;
    auto pack = [&](const Color& col) {
        return static_cast<std::uint32_t>(Byte(col.r)) << ch.rShift |
               static_cast<std::uint32_t>(Byte(col.g)) << ch.gShift |
               static_cast<std::uint32_t>(Byte(col.b)) << ch.bShift | alphaBits;
    };
    const std::uint32_t solid = flat && Byte(va.color.a) == 255 ? pack(va.color) : 0;
    const bool opaqueFlat = flat && Byte(va.color.a) == 255;
    auto blend = [&](std::uint32_t& px, const Color& col) {
        const unsigned sa = Byte(col.a);
        if (sa == 0) return;
        if (sa == 255) {
            px = pack(col);
            return;
        }
        const std::uint32_t d = px;
        auto mix = [&](unsigned src, int shift) {
            const unsigned dst = (d >> shift) & 0xff;
            return ((src * sa + dst * (255 - sa) + 127) / 255) << shift;
        };
        std::uint32_t out = mix(Byte(col.r), ch.rShift) | mix(Byte(col.g), ch.gShift) | mix(Byte(col.b), ch.bShift);
        if (ch.hasAlpha) {
            const unsigned da = (d >> ch.aShift) & 0xff;
            out |= (sa + (da * (255 - sa) + 127) / 255) << ch.aShift;
        }
        px = out;
    };
    auto* pixels = static_cast<std::uint8_t*>(s->pixels);
    for (int y = y0; y <= y1; ++y, rowStart[0] += stepY[0], rowStart[1] += stepY[1], rowStart[2] += stepY[2]) {
        // The run of this row inside all three edges: w(x) = rowStart + stepX * (x - x0).
        int from = x0, to = x1;
        for (int k = 0; k < 3 && from <= to; ++k) {
            const std::int64_t w = rowStart[k] + bias[k], sx = stepX[k];
            if (sx > 0) {
                if (w < 0) from = std::max<std::int64_t>(from, x0 + (-w + sx - 1) / sx);
            } else if (sx < 0) {
                if (w < 0) to = -1;
                else to = static_cast<int>(std::min<std::int64_t>(to, x0 + w / -sx));
            } else if (w < 0) {
                to = -1;
            }
        }
        if (from > to) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * s->pitch);
        if (opaqueFlat) {
            std::fill(row + from, row + to + 1, solid);
            continue;
        }
        if (flat) {
            for (int x = from; x <= to; ++x) blend(row[x], va.color);
            continue;
        }
        const float dx = static_cast<float>(from - x0);
        float l0 = (static_cast<float>(rowStart[0]) + static_cast<float>(stepX[0]) * dx) * inv;
        float l1 = (static_cast<float>(rowStart[1]) + static_cast<float>(stepX[1]) * dx) * inv;
        const float d0 = static_cast<float>(stepX[0]) * inv, d1 = static_cast<float>(stepX[1]) * inv;
        for (int x = from; x <= to; ++x, l0 += d0, l1 += d1) {
            const float l2 = 1 - l0 - l1;
            Color col{v[0]->color.r * l0 + v[1]->color.r * l1 + v[2]->color.r * l2,
                      v[0]->color.g * l0 + v[1]->color.g * l1 + v[2]->color.g * l2,
                      v[0]->color.b * l0 + v[1]->color.b * l1 + v[2]->color.b * l2,
                      v[0]->color.a * l0 + v[1]->color.a * l1 + v[2]->color.a * l2};
            if (tex)
                col = col * tex->At(v[0]->uv.x * l0 + v[1]->uv.x * l1 + v[2]->uv.x * l2,
                                    v[0]->uv.y * l0 + v[1]->uv.y * l1 + v[2]->uv.y * l2);
            blend(row[x], col);
        }
    }
}
}  // namespace

bool CanFillTriangles(const SDL_Surface* surface) {
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat& f = *surface->format;
    return f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0 && (f.Amask == 0 || f.Aloss == 0);
}

void FillTriangles(SDL_Surface* surface, const PixelRect& clip, const DrawVertex* verts,
                   const int* indices, int indexCount, const Texture* texture) {
    if (!CanFillTriangles(surface)) return;
    const PixelRect area = PixelRect::Intersect(clip, {0, 0, surface->w, surface->h});
    if (area.empty()) return;
    const SDL_PixelFormat& f = *surface->format;
    const Channels ch{f.Rshift, f.Gshift, f.Bshift, f.Ashift, f.Amask != 0};
    Sampler sampler;
    const SDL_Surface* ts = texture ? texture->surface() : nullptr;
    if (texture && (!ts || ts->w <= 0 || ts->h <= 0 || ts->format->BytesPerPixel != 4)) return;
    if (ts)
        sampler = {static_cast<const std::uint8_t*>(ts->pixels), ts->w, ts->h, ts->pitch, texture->linearFilter(),
                   texture->ChannelBytes()};
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) return;
    const SDL_Rect r{area.x, area.y, area.width, area.height};
    for (int t = 0; t + 2 < indexCount; t += 3)
        FillOne(surface, ch, r, verts[indices[t]], verts[indices[t + 1]], verts[indices[t + 2]], ts ? &sampler : nullptr);
    if (lock) SDL_UnlockSurface(surface);
}

}  // namespace brenvik
