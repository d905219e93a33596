#pragma once
// The colour the play field tints a level with.
#include "core/active_level.h"

namespace brenvik {

// The level's pack colour; white for a level that has no pack.
inline Color PackColor(const ActiveLevel& level) {
    return level.packInfo ? level.packInfo->color : Color::White();
}

}  // namespace brenvik
