#pragma once
// The game scene "Main_Grid": builds the game's objects and wires them together.
namespace brenvik {

class Scene;
class ScriptDriver;

void BuildGameScene(Scene& scene);
// The setting that records that the first level's tutorial was seen ("1").
extern const char* const kTutorialSeenKey;
// Seed of every random choice of the game scene (wheel shuffles, multi-letter hints); 0 draws
// one from the system. Set before the scene loads.
void SetGameSceneSeed(unsigned seed);
// The script-driver commands and state keys of the game scene's parts.
void RegisterGameSceneCommands(ScriptDriver& driver);

}  // namespace brenvik
