/*
 * Lets Text build its normal mesh, then moves each glyph's six vertices so that the glyph is
 * centred on its place on a circle. The radius used is remembered at each build, so
 * MeshInputsChanged can report a change of radius even when the text is the same.
 */
#include "playfield/level_preview_text.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/rect_transform.h"

namespace brenvik {

// For k = 1 of n = 4 theta is 90 degrees, giving (-radius, 0), the left side. n must not be 0.
Vector2 LevelPreviewText::CharacterCentre(int k, int n, float radius) {
    const double step = 360.0 / n;
    const double theta = step * k * std::numbers::pi / 180.0;
    // (0, 1) turned counter-clockwise by theta, times the radius.
    return {static_cast<float>(-radius * std::sin(theta)), static_cast<float>(radius * std::cos(theta))};
}

void LevelPreviewText::OnPopulateMesh(MeshBuilder& mb) {
    Text::OnPopulateMesh(mb);
    builtRadius_ = radius;
    std::vector<UIVertex> stream;
    mb.GetUIVertexStream(stream);
    // Cleared before the empty check, so an empty text leaves no old glyphs.
    mb.Clear();
    const int n = static_cast<int>(stream.size() / 6);
    if (n == 0) return;
    // Centres are measured from the widget's centre, in the space rect() is in.
    const Vector2 middle = transform().rect().center();
    for (int k = 0; k < n; ++k) {
        UIVertex* v = &stream[static_cast<size_t>(k) * 6];
        const float w = std::fabs(v[0].position.x - v[1].position.x) / 2;
        const float h = std::fabs(v[0].position.y - v[2].position.y) / 2;
        const Vector2 c = middle + CharacterCentre(k, n, radius);
        const Vector2 corners[6] = {{c.x - w, c.y + h}, {c.x + w, c.y + h}, {c.x + w, c.y - h},
                                    {c.x + w, c.y - h}, {c.x - w, c.y - h}, {c.x - w, c.y + h}};
        for (int i = 0; i < 6; ++i) v[i].position = corners[i];
    }
    mb.AddUIVertexTriangleStream(stream);
}

bool LevelPreviewText::MeshInputsChanged() {
    const bool text = Text::MeshInputsChanged();
    return text || radius != builtRadius_;
}

}  // namespace brenvik
