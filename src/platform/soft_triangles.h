#pragma once
// Triangles with vertex colours, plain or textured, blended into a 32-bit surface at sub-pixel
// precision. SDL's software renderer rounds every vertex down to a whole pixel before it fills
// a triangle, which turns the one-pixel soft rim around a rounded shape into a staircase (the
// rim comes out zero, one or two pixels wide); a GPU keeps the fractions. Filling here keeps
// them too, so the edges look the same on both.
//
// A pixel is covered when its centre lies inside the triangle, with the top-left rule on the
// edges so that triangles sharing an edge blend each pixel once. Colours (and texture
// coordinates) are interpolated across the triangle; a texture is sampled as it filters
// (bilinear or nearest) and multiplied by the colour; the result is blended over the surface as
// SDL_BLENDMODE_BLEND does.
#include <cstdint>

#include "platform/renderer.h"

struct SDL_Surface;

namespace brenvik {

class Texture;

// Whether FillTriangles can draw into the surface (8-bit channels, 4 bytes a pixel).
bool CanFillTriangles(const SDL_Surface* surface);

// Fills the triangles (index triples into verts, indices already checked) inside clip, with
// texture (uvs 0..1, v down) when one is given.
void FillTriangles(SDL_Surface* surface, const PixelRect& clip, const DrawVertex* verts,
                   const int* indices, int indexCount, const Texture* texture = nullptr);

}  // namespace brenvik
