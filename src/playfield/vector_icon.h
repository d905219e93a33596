#pragma once
// A flat icon drawn from shapes by our own code, in the graphic's colour, fitted into the
// largest centred square of its rectangle: the hint buttons' bulb, two bulbs and target, the
// shuffle button's crossing arrows, the meaning button's open book and the tutorial's pointing
// hand (its fingertip at the centre of the icon's square) and the completion cards' star. It
// takes no presses.
#include "platform/graphic.h"

namespace brenvik {

class VectorIcon : public Graphic {
  public:
    enum class Kind { Bulb, Bulbs, Target, Shuffle, Book, Hand, Star };

    Kind kind = Kind::Bulb;

    VectorIcon() { raycastTarget = false; }
    void SetKind(Kind k) {
        if (k == kind) return;
        kind = k;
        SetVerticesDirty();
    }

    void OnPopulateMesh(MeshBuilder& mb) override;
};

}  // namespace brenvik
