#pragma once
// The pieces of a level's celebration, each a one-shot effect through the animation facility
// (so the frame loop stays awake only while they run, and reduced motion skips them):
//   ConfettiBurst   pieces of paper bursting from a point, spinning, falling and fading;
//   CompletionCard  the ribbon of a finished category or pack, added to the level-complete card;
//   LevelEntrance   the next level's board and wheel arriving (fading and rising in).
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class RectTransform;

// One volley of confetti: count pieces leaving a canvas point within spread (radians) about
// direction (radians, 0 to the right, counter-clockwise), each going between 40 % and all of
// reach canvas units before it falls and fades.
struct ConfettiShot {
    Vector2 from;
    float direction = 1.5707964f;  // straight up
    float spread = 2.5132742f;     // 0.8 pi
    float reach = 680;
    int count = 40;
};

class ConfettiBurst : public Component {
  public:
    static constexpr float kDuration = 1.2f;

    // Fires the shot's pieces in the colours under layer (a full-canvas object drawn over
    // what they cross). The burst removes itself when its pieces are gone. Nothing with
    // reduced motion; nullptr then.
    static ConfettiBurst* Play(GameObject& layer, const ConfettiShot& shot, const std::vector<Color>& colors,
                               unsigned seed);

    int piecesLeft() const { return left_; }

  private:
    int left_ = 0;
};

struct CompletionCard {
    enum class Kind { None, Category, Pack };
    // Category: the level was the last of its category; Pack: also of its pack's last category.
    static Kind For(int levelInCategory, int levelsInCategory, int categoryInPack, int categoriesInPack);
    // A ribbon across the top edge of card ("CompletionRibbon", drawn over the card's other
    // children): a gold band with stars and "CATEGORY COMPLETE" or "PACK COMPLETE" over the
    // name. Replaces an earlier one.
    static GameObject& Build(GameObject& card, Kind kind, const std::string& name);
};

class LevelEntrance {
  public:
    static constexpr float kDuration = 0.4f;
    static constexpr float kRise = 80;
    // The board fades in rising kRise units to its place; the wheel grows in.
    static void Play(RectTransform& board, RectTransform& wheel);
};

}  // namespace brenvik
