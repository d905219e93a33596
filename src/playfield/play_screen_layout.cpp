#include "playfield/play_screen_layout.h"

#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "playfield/word_board_grid.h"

namespace brenvik {
namespace {

// Puts rect's centre on r's centre (in its parent's bottom-left-anchored units); sized to r
// unless keepSize.
void Place(RectTransform* rect, const Rect& r, bool keepSize = false) {
    if (!rect) return;
    rect->SetAnchor({0, 0});
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = r.center();
    if (!keepSize) rect->sizeDelta = r.size();
}

}  // namespace

void PlayScreenLayout::Apply(Vector2 canvas) {
    applied_ = canvas;
    layout_ = PlayLayout::For(canvas, static_cast<int>(left.size()), static_cast<int>(right.size()));
    if (column) {
        column->anchorMin = {0.5f, 0};
        column->anchorMax = {0.5f, 1};
        column->pivot = {0.5f, 0.5f};
        column->anchoredPosition = {0, 0};
        column->sizeDelta = {layout_.column.width, 0};
    }
    Place(topBar, layout_.topBar);
    const Vector2 boardBefore = board ? board->rect().size() : Vector2{};
    Place(board, layout_.board);
    for (RectTransform* r : selected) Place(r, layout_.selected, true);
    Place(wheel, layout_.wheel);
    for (size_t i = 0; i < left.size() && i < layout_.left.size(); ++i) Place(left[i], layout_.left[i], true);
    for (size_t i = 0; i < right.size() && i < layout_.right.size(); ++i)
        Place(right[i], layout_.right[i], true);
    if (grid && board && !(board->rect().size() == boardBefore)) grid->Refit();
}

void PlayScreenLayout::LateUpdate() {
    // The room the screen gives the column: the canvas, less what a banner strip takes.
    Vector2 room = scene().canvasSize();
    if (column && column->gameObject().parent()) room.y = column->gameObject().parent()->transform().rect().height;
    if (!(room == applied_)) Apply(room);
}

}  // namespace brenvik
