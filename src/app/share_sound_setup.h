#pragma once
// The sound player and the share step in the game scene, and their part of the script driver.
#include "platform/asset_paths.h"

namespace brenvik {

class GameController;
class GameObject;
class ScriptDriver;
class SharePanel;
class SoundManager;

struct ShareAndSound {
    SoundManager* sound = nullptr;
    SharePanel* share = nullptr;
};

// Adds "SoundManager" (its switches read from the save file, so the save manager must exist)
// under parent, and the share panel under panelLayer (a full-screen layer drawn above the game
// screen), and hands both to the game controller. seed 0 draws the share headings at random.
ShareAndSound AddShareAndSound(GameObject& parent, GameObject& panelLayer, GameController& gc,
                               const AssetRoots& roots, unsigned seed);

// State keys: share (open, heading, question, tiles, picture, shares) and sound (music,
// effects, looping, played).
void RegisterShareAndSoundCommands(ScriptDriver& driver);

}  // namespace brenvik
