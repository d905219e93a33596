#pragma once
// Maps the reference canvas (canvas units, origin bottom-left, y up) onto a screen of pixels
// (origin top-left, y down). The scale fits the 1080x1920 reference inside the screen and the
// canvas grows along the other axis, so nothing laid out on the reference is cut off.
#include <algorithm>

#include "platform/geometry.h"

namespace brenvik {

struct ScreenMapping {
    static constexpr Vector2 kReference{1080, 1920};

    int screenWidth = 1080;
    int screenHeight = 1920;

    float scaleFactor() const {
        return std::min(screenWidth / kReference.x, screenHeight / kReference.y);
    }
    Vector2 canvasSize() const { return {screenWidth / scaleFactor(), screenHeight / scaleFactor()}; }
    Vector2 CanvasToScreen(Vector2 p) const {
        float s = scaleFactor();
        return {p.x * s, screenHeight - p.y * s};
    }
    Vector2 ScreenToCanvas(Vector2 p) const {
        float s = scaleFactor();
        return {p.x / s, (screenHeight - p.y) / s};
    }
};

}  // namespace brenvik
