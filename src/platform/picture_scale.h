#pragma once
// Shrinking pictures so that they stay smooth: each output pixel is the mean of the source
// pixels it covers (partly covered ones weighted), colours weighted by their alpha so that
// transparent pixels lend no colour. A dither pattern turns back into the colour it stood for.
struct SDL_Surface;

namespace brenvik {

// src (RGBA32, or 8-bit paletted: read through its palette, so no full-size RGBA copy is made)
// shrunk to w x h as a new RGBA32 surface; nullptr for another format or when out of memory.
SDL_Surface* ShrinkByArea(const SDL_Surface* src, int w, int h);

}  // namespace brenvik
