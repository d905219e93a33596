#pragma once
// The play field's part of the script driver. Every command goes through the real input path:
// pointer presses, moves and releases at screen pixels, handed to the engine's event system.
//
//   spell WORD     press on the wheel letter of WORD's first character, move over the centre
//                  of each next letter (the first unselected letter of that character), release.
//                  A path on which the wheel would pick another letter sends no input; a
//                  selection that still goes wrong is cancelled, never released to be judged
//   shuffle        a tap on the game screen's shuffle button (the wheel's shuffle when there is
//                  no such button)
//   cell ROW COL   press and release on that cell of the board showing the level (before a
//                  board exists: the game controller's cell-tap handler)
//
// State keys: "wheel" (the letters in their current places, from the top counter-clockwise)
// and "selected" (the selected-letters box's text, or the wheel's selection without a box).
// Only the play field defines these commands; register them once.
namespace brenvik {

class ScriptDriver;

void RegisterPlayfieldCommands(ScriptDriver& driver);

}  // namespace brenvik
