#pragma once
// The game core's part of the game scene and of the script driver: the save manager and the
// game controller, the driver commands that reach them (start, play, select, hint, cell) and
// the state keys they own.
#include "platform/asset_paths.h"

namespace brenvik {

class GameController;
class Scene;
class ScriptDriver;

// Adds "SaveManager" (unless the scene has one) and "GameController" to the scene, in that
// order so that the controller finds the save manager when it is created. The controller is
// configured from config/game.json and reads the catalogue from roots; the save file goes to
// the app's data folder. Its creation sequence runs at once, so views set afterwards miss
// their Initialize call: use the two-step form to wire them.
GameController& AddGameCore(Scene& scene, const AssetRoots& roots, unsigned randomSeed = 0);

// Two-step form: the controller's object is returned inactive; set the view pointers, then
// activate it (GameObject::SetActive(true)) to run the creation sequence.
GameController& AddGameCoreInactive(Scene& scene, const AssetRoots& roots, unsigned randomSeed = 0);

// Commands: start P C L, play, select WORD, hint single|multi|target, cell ROW COL.
// State keys: coins, points, next, lastLevelCompleted, prices, selectingHint, meanings,
// events, level.
void RegisterCoreCommands(ScriptDriver& driver);

}  // namespace brenvik
