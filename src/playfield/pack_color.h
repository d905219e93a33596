#pragma once
// The colour the play field tints a level with.
#include "core/active_level.h"

namespace brenvik {

// High contrast (an accessibility setting): pack tints are darkened so white letters on them
// stay readable whatever the pack's colour.
inline bool highContrastTint = false;

// The level's pack colour; white for a level that has no pack.
inline Color PackColor(const ActiveLevel& level) {
    const Color c = level.packInfo ? level.packInfo->color : Color::White();
    if (!highContrastTint) return c;
    return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
}

}  // namespace brenvik
