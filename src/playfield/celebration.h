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

class ConfettiBurst : public Component {
  public:
    static constexpr float kDuration = 1.2f;

    // Bursts count pieces in the colours from a canvas point, under layer (a full-canvas
    // object drawn over what they cross). The burst removes itself when its pieces are gone.
    // Nothing with reduced motion; nullptr then.
    static ConfettiBurst* Play(GameObject& layer, Vector2 canvasPoint, int count,
                               const std::vector<Color>& colors, unsigned seed);

    int piecesLeft() const { return left_; }

  private:
    int left_ = 0;
};

struct CompletionCard {
    enum class Kind { None, Category, Pack };
    // Category: the level was the last of its category; Pack: also of its pack's last category.
    static Kind For(int levelInCategory, int levelsInCategory, int categoryInPack, int categoriesInPack);
    // A ribbon across the top of card ("CompletionRibbon"): a gold band with stars and
    // "CATEGORY COMPLETE" or "PACK COMPLETE" over the name. Replaces an earlier one.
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
