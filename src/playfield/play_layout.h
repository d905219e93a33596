#pragma once
// Where the parts of the game screen go for a canvas size. The screen is a phone-width column
// (centred, so a landscape window shows a phone's screen in its middle), as tall as the
// canvas: the top bar at the top, the wheel at the bottom between two stacks of buttons that
// never reach it, the selected-letters box above the wheel, and the board taking all the
// height that is left. Everything is fixed by the canvas size alone, so a level start never
// moves the board.
#include <vector>

#include "platform/geometry.h"

namespace brenvik {

struct PlayLayout {
    static constexpr float kColumnWidth = 1080;
    static constexpr float kTopBarHeight = 150;
    static constexpr float kSideMargin = 16;   // screen edge to a button stack
    static constexpr float kStackWidth = 150;  // the widest side button (the extra-words badge)
    static constexpr float kStackGap = 12;     // a button stack to the wheel
    static constexpr float kBottomMargin = 40;
    static constexpr float kSelectedHeight = 130;
    static constexpr float kBoardMarginX = 40;
    static constexpr float kBoardGap = 20;     // the board to the top bar and to the box

    // The square every wheel must fit in (letters, disc and halo).
    static constexpr float WheelSide() {
        return kColumnWidth - 2 * (kSideMargin + kStackWidth + kStackGap);
    }

    // In canvas units (y up, origin at the canvas's bottom-left corner).
    Rect column;
    // The rest in the column's own units (origin at its bottom-left corner).
    Rect topBar;
    Rect board;
    Rect selected;
    Rect wheel;
    // The centres' slots of the button stacks, bottom first: count equal slots beside the wheel.
    std::vector<Rect> left;
    std::vector<Rect> right;

    static PlayLayout For(Vector2 canvas, int leftCount, int rightCount);
};

}  // namespace brenvik
