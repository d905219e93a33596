#pragma once
// Colours in floating point for the media tools that paint pictures pixel by pixel (the window
// icon, the house ads): straight alpha, composed with "over".
namespace brenvik::media {

struct Rgba {
    double r, g, b, a;
};

// src drawn over dst.
inline Rgba Over(Rgba dst, Rgba src) {
    double a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](double s, double d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

}  // namespace brenvik::media
