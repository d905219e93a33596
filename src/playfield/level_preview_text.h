#pragma once
// LevelPreviewText: a small picture of a level's letter wheel for the level list. The text
// widget lays its characters out as usual; the mesh is then rebuilt with every glyph moved,
// not rotated, onto a circle of `radius` around the widget's centre: the first character at
// the top, the others counter-clockwise at equal angles, as on the play screen's wheel before
// a shuffle. Each glyph keeps its size.
#include "platform/text.h"

namespace brenvik {

class LevelPreviewText : public Text {
  public:
    float radius = 65;

    void OnPopulateMesh(MeshBuilder& mb) override;

    // The centre of character k of n on a circle of the given radius (pivot-relative).
    static Vector2 CharacterCentre(int k, int n, float radius);

  protected:
    bool MeshInputsChanged() override;

  private:
    float builtRadius_ = -1;
};

}  // namespace brenvik
