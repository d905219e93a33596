#pragma once
// The sounds the game knows, from config/sounds.json: {"sounds": [{"id", "file", "type":
// "effect"|"music", "loop", "volume"}]}. Files are resolved against the asset folders; an
// entry whose file cannot be found is left out with a log line.
#include <vector>

#include "platform/asset_paths.h"
#include "shell/sound_manager.h"

namespace brenvik {

std::vector<SoundManager::SoundInfo> LoadSoundInfos(const AssetRoots& roots);

}  // namespace brenvik
