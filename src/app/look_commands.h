#pragma once
// The driver's view of the game screen's look and accessibility.
//
// State keys:
//   "layout"   {"board": [x, y, w, h], "wheel": [x, y, w, h], "buttons": {name: [x, y, w, h]}}:
//              screen pixels (origin top-left) of the board's area, the drawn wheel (disc
//              and halo) and every active button outside the board, by object name.
//   "hintLook" {name: "idle" | "active" | "disabled"} of the hint buttons.
//   "settings" {"largeText", "reducedMotion", "highContrast"}: the accessibility switches.
//   "animations" the number of animations playing or waiting to start.
//   "tutorial" whether the first level's tutorial hand is showing now; "tutorialDone" whether
//              it has been seen (saved in the settings, so it never shows again).
// The `key` command itself (letters, enter, backspace, escape, space, back) is the driver's.
namespace brenvik {

class ScriptDriver;

void RegisterLookCommands(ScriptDriver& driver);

}  // namespace brenvik
