#pragma once
// Placement of a UI rectangle inside its parent's rectangle.
//
// Anchors (anchorMin/anchorMax, 0..1 of the parent's rectangle) give the region the rectangle
// is attached to; sizeDelta is the size beyond that region; anchoredPosition is the offset of
// the pivot from the anchor reference point (the anchors' region lerped by the pivot). Local
// scale and a Z rotation (degrees, counter-clockwise) apply about the pivot. y points up.
#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Vector2 localScale{1, 1};
    float localRotation = 0;  // degrees about Z

    // Convenience: fixed-size rectangle anchored at one point of the parent.
    void SetAnchor(Vector2 anchor) { anchorMin = anchorMax = anchor; }
    // Stretch over the whole parent, inset by nothing.
    void StretchToParent();
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // The rectangle in its own space: origin at -pivot*size.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The parent's rectangle in the parent's own space (the canvas for roots).
    Rect ParentRect() const;
    // Position of the pivot in the parent's space.
    Vector2 localPosition() const;
    // Sets anchoredPosition so that the pivot lands on p (parent space).
    void SetLocalPosition(Vector2 p);
    // Local space to parent space.
    Affine2D LocalMatrix() const;
    // rect() and LocalMatrix() for a parent rectangle the caller already has: each call above
    // climbs to the root, so a walk down the tree passes each rectangle on instead.
    Rect RectIn(const Rect& parentRect) const;
    Affine2D LocalMatrixIn(const Rect& parentRect) const;
    // Local space to canvas space (canvas units, origin bottom-left, y up).
    Affine2D WorldMatrix() const;
    Vector2 WorldPosition() const { return WorldMatrix().Apply({}); }
    // Moves the pivot to a canvas-space point, keeping everything else.
    void SetWorldPosition(Vector2 p);
    // Canvas-space corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector2 out[4]) const;
    // Converts a canvas-space point into this rectangle's local space.
    Vector2 WorldToLocal(Vector2 canvasPoint) const { return WorldMatrix().Inverse().Apply(canvasPoint); }
    bool ContainsWorldPoint(Vector2 canvasPoint) const { return rect().Contains(WorldToLocal(canvasPoint)); }

    GameObject* parentObject() const { return gameObject().parent(); }
    RectTransform* parentTransform() const;
    int childCount() const { return static_cast<int>(gameObject().children().size()); }
    RectTransform& GetChild(int i) const { return gameObject().children()[static_cast<size_t>(i)]->transform(); }
};

}  // namespace brenvik
