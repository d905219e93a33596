#pragma once
// The game's colours, shared by the scenes the app builds.
#include "platform/geometry.h"
#include "playfield/ui_factory.h"

namespace brenvik::Theme {

inline constexpr Color kBackgroundTop{0.118f, 0.165f, 0.302f, 1};     // deep blue
inline constexpr Color kBackgroundBottom{0.227f, 0.180f, 0.420f, 1};  // violet
inline constexpr Color kTitle = Ui::kGold;
inline constexpr Color kSubtitle{0.85f, 0.88f, 0.96f, 1};
inline constexpr Color kPanel{1, 1, 1, 0.12f};
inline constexpr Color kText{0.97f, 0.97f, 1.0f, 1};

}  // namespace brenvik::Theme
