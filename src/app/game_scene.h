#pragma once
// The game scene "Main_Grid": builds the game's objects and wires them together.
namespace brenvik {

class Scene;
class ScriptDriver;

void BuildGameScene(Scene& scene);
// The script-driver commands and state keys of the game scene's parts.
void RegisterGameSceneCommands(ScriptDriver& driver);

}  // namespace brenvik
