#pragma once
// The game core's part of the game scene and of the script driver: the save manager and the
// game controller, the driver commands that reach them (start, play, select) and the state
// keys they own. Hints and cell taps are driven through the game screen's buttons and the play
// field's cells, whose commands the game scene registers.
#include "platform/asset_paths.h"

namespace brenvik {

class GameController;
class Scene;
class ScriptDriver;

// Adds "SaveManager" (unless the scene has one) and "GameController" to the scene, in that
// order so that the controller finds the save manager when it is created. The controller is
// configured from config/game.json and reads the catalogue from roots; the save file goes to
// the app's data folder. Its object is returned inactive: set the view pointers, then activate
// it (GameObject::SetActive(true)) to run the creation sequence.
GameController& AddGameCoreInactive(Scene& scene, const AssetRoots& roots, unsigned randomSeed = 0);

// Commands: start P C L, play, select WORD.
// State keys: coins, points, next, lastLevelCompleted, prices, selectingHint, meanings,
// events, level.
void RegisterCoreCommands(ScriptDriver& driver);

}  // namespace brenvik
