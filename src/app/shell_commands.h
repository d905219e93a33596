#pragma once
// The application shell's part of the script driver.
//
//   popup ID [N ...]   opens popup ID with integer data (for the coin popups' tests)
//   play               the main screen's play button: starts the next level, shows "game"
//   start P C L        as choosing category C of pack P and then its level item L
//
// State keys: "screen" (the shown screen id), "popups" (open popup ids, oldest first),
// "buttons" (names of the buttons a tap would reach now), "playCaption" (the play button's
// caption, null while hidden), "topBar" ({back, pack, category, level}; captions null while
// faded out), "packs" (the pack list: name, locked, completed, categories with the same) and
// "levels" (the level list shown: number, locked, completed, preview letters).
namespace brenvik {

class ScriptDriver;

void RegisterShellCommands(ScriptDriver& driver);

}  // namespace brenvik
