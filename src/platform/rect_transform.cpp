/*
 * Works out rectangles and matrices from the anchors, pivot and offsets on every call. Nothing is
 * cached, so the public fields can be changed directly and the next call sees it. Sizes are
 * resolved from the parent's rectangle, up to the canvas at the root, and the matrices chain the
 * same way.
 */
#include "platform/rect_transform.h"

#include "platform/scene.h"

namespace brenvik {

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

// Solves the size formula of RectIn for sizeDelta. With anchors 0.25 to 0.75 in a parent 400 wide,
// a size of 300 gives 300 - 0.5 * 400 = 100.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Rect pr = ParentRect();
    if (horizontal)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * pr.width;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * pr.height;
}

RectTransform* RectTransform::parentTransform() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* p = parentTransform()) return p->rect();
    Vector2 canvas = scene().canvasSize();
    return {0, 0, canvas.x, canvas.y};
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
    Vector2 size{(anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x,
                 (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

namespace {
// pr.x and pr.y are included because the parent's origin is its own pivot. In a parent 400 wide
// with pivot 0.5, pr.x is -200, so a reference of 0.5 lands on 0 before the offset is added.
Vector2 PivotInParent(const RectTransform& rt, const Rect& pr) {
    Vector2 ref{rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x,
                rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y};
    return Vector2{pr.x + ref.x * pr.width, pr.y + ref.y * pr.height} + rt.anchoredPosition;
}
}  // namespace

Vector2 RectTransform::localPosition() const { return PivotInParent(*this, ParentRect()); }

// Shifting by the difference leaves the anchors and pivot untouched.
void RectTransform::SetLocalPosition(Vector2 p) { anchoredPosition += p - localPosition(); }

Affine2D RectTransform::LocalMatrix() const { return LocalMatrixIn(ParentRect()); }

// Points are scaled first, then rotated, then moved. The local origin is the pivot, so scale and
// rotation leave it in place.
Affine2D RectTransform::LocalMatrixIn(const Rect& parentRect) const {
    Affine2D m = Affine2D::Translate(PivotInParent(*this, parentRect));
    if (localRotation != 0) m = m * Affine2D::RotateDegrees(localRotation);
    if (localScale.x != 1 || localScale.y != 1) m = m * Affine2D::Scale(localScale);
    return m;
}

Affine2D RectTransform::WorldMatrix() const {
    Affine2D m = LocalMatrix();
    // Each ancestor multiplies from the left, taking the result one space further out until it is
    // in canvas space.
    for (const RectTransform* p = parentTransform(); p; p = p->parentTransform()) m = p->LocalMatrix() * m;
    return m;
}

void RectTransform::SetWorldPosition(Vector2 p) {
    const RectTransform* parent = parentTransform();
    // A root's parent space is already the canvas, so p needs no conversion.
    Vector2 local = parent ? parent->WorldToLocal(p) : p;
    SetLocalPosition(local);
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
    Rect r = rect();
    Affine2D m = WorldMatrix();
    out[0] = m.Apply({r.xMin(), r.yMin()});
    out[1] = m.Apply({r.xMin(), r.yMax()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMax(), r.yMin()});
}

}  // namespace brenvik
