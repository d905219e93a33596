/*
 * Works out the game screen's rectangles from the canvas size and the button counts. The wheel is
 * sized first from the width the two button stacks leave, the selected-letters box is set above
 * it, the top bar hangs from the top edge, and the board gets the height between.
 */
#include "playfield/play_layout.h"

#include <algorithm>

namespace brenvik {
namespace {

std::vector<Rect> Stack(float x, float bottom, float height, int count) {
    std::vector<Rect> slots;
    if (count <= 0) return slots;
    // Slots share the height evenly: four buttons beside a 724-unit wheel get 181 each.
    const float slot = height / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
        slots.push_back({x, bottom + slot * static_cast<float>(i), PlayLayout::kStackWidth, slot});
    return slots;
}

}  // namespace

PlayLayout PlayLayout::For(Vector2 canvas, int leftCount, int rightCount) {
    PlayLayout l;
    const float width = std::min(canvas.x, kColumnWidth);
    const float height = canvas.y;
    // A 1920-wide canvas puts a 1080 column at x = 420; narrower canvases fill their whole width
    // from x = 0.
    l.column = {(canvas.x - width) / 2, 0, width, height};

    // At full column width this is 1080 - 2 * (16 + 150 + 12) = 724; a 720-wide canvas leaves 364.
    const float side = std::min(WheelSide(), width - 2 * (kSideMargin + kStackWidth + kStackGap));
    l.wheel = {(width - side) / 2, kBottomMargin, side, side};
    l.left = Stack(kSideMargin, kBottomMargin, side, leftCount);
    l.right = Stack(width - kSideMargin - kStackWidth, kBottomMargin, side, rightCount);

    l.topBar = {0, height - kTopBarHeight, width, kTopBarHeight};
    l.selected = {kBoardMarginX, l.wheel.yMax() + kBoardGap / 2, width - 2 * kBoardMarginX,
                  kSelectedHeight};
    const float boardBottom = l.selected.yMax() + kBoardGap;
    const float boardTop = l.topBar.y - kBoardGap;
    // On a 1080 by 1920 canvas the board runs from 924 to 1750, so it is 826 high. On a short
    // canvas the two edges can cross, and the height stops at zero.
    l.board = {kBoardMarginX, boardBottom, width - 2 * kBoardMarginX,
               std::max(0.0f, boardTop - boardBottom)};
    return l;
}

}  // namespace brenvik
