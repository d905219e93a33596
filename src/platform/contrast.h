#pragma once
// How readable one colour is on another: relative luminance and contrast ratio as the common
// accessibility guidelines define them (sRGB, 1:1 .. 21:1), and the threshold a text needs.
#include "platform/geometry.h"

namespace brenvik::Contrast {

// Relative luminance of an opaque colour (alpha ignored), 0 for black .. 1 for white.
float Luminance(Color c);
// (lighter + 0.05) / (darker + 0.05) of two opaque colours.
float Ratio(Color a, Color b);
// top blended over an opaque bottom, as drawing puts it on the screen.
Color Over(Color top, Color bottom);
// Text of fontSize canvas units (pixels at the reference width of 1080) needs 4.5:1, large
// text from 24 units up 3:1.
inline constexpr float kLargeText = 24;
inline float Needed(float fontSize) { return fontSize >= kLargeText ? 3.0f : 4.5f; }

}  // namespace brenvik::Contrast
