/*
 * Turns config/sounds.json into a list of sound descriptions for the SoundManager. An entry that
 * lacks its id or a file that can be found is skipped on its own, while a config that is missing
 * or does not parse gives an empty list and a warning.
 */
#include "shell/sound_config.h"

#include <algorithm>

#include "platform/json_reader.h"
#include "platform/log.h"

namespace brenvik {

std::vector<SoundManager::SoundInfo> LoadSoundInfos(const AssetRoots& roots) {
    std::vector<SoundManager::SoundInfo> out;
    std::optional<std::string> text = ReadAsset(roots, "config/sounds.json");
    std::string error;
    std::optional<Json> json = text ? JsonReader::Parse(*text, &error) : std::nullopt;
    if (!json) {
        Log::Warning("config/sounds.json: " + (text ? error : std::string("not found")) + "; no sounds");
        return out;
    }
    for (const Json& entry : JsonReader::Arr(*json, "sounds")) {
        SoundManager::SoundInfo info;
        info.id = JsonReader::Str(entry, "id");
        std::string file = JsonReader::Str(entry, "file");
        // Dropped without a warning, unlike a file that cannot be resolved, which is logged with
        // its id.
        if (info.id.empty() || file.empty()) continue;
        std::optional<std::filesystem::path> path = ResolveAsset(roots, file);
        if (!path) {
            Log::Warning("config/sounds.json: sound " + info.id + ": " + file + " not found; left out");
            continue;
        }
        info.audioClip = path->string();
        // Any type other than "music", a missing one included, counts as a sound effect.
        info.type = JsonReader::Str(entry, "type") == "music" ? SoundManager::SoundType::Music
                                                              : SoundManager::SoundType::SoundEffect;
        info.playAndLoopOnStart = JsonReader::Bool(entry, "loop");
        // Without the key the default of SoundInfo stays; a value of 1.5 becomes 1.
        if (entry.contains("volume")) info.clipVolume = std::clamp(static_cast<float>(JsonReader::Num(entry, "volume")), 0.0f, 1.0f);
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace brenvik
