#include "core/game_config.h"

#include "platform/log.h"

namespace brenvik {

GameConfig GameConfig::FromJson(const Json& root) {
    GameConfig c;
    auto readInt = [&](const char* key, int& field) {
        if (root.contains(key) && root[key].is_number()) field = static_cast<int>(JsonReader::Int(root, key));
    };
    if (root.is_object()) {
        if (root.contains("saveFileName") && root["saveFileName"].is_string())
            c.saveFileName = JsonReader::Str(root, "saveFileName");
        readInt("coinsToStart", c.coinsToStart);
        readInt("coinsMultiplier", c.coinsMultiplier);
        readInt("numToShowForMultiHint", c.numToShowForMultiHint);
        readInt("numLevelsTillAd", c.numLevelsTillAd);
        readInt("dailyAndSpecialRewerdCoins", c.dailyAndSpecialRewerdCoins);
        if (root.contains("debugDisableLocking") && root["debugDisableLocking"].is_boolean())
            c.debugDisableLocking = JsonReader::Bool(root, "debugDisableLocking");
    }
    return c;
}

GameConfig GameConfig::Load(const AssetRoots& roots) {
    auto text = ReadAsset(roots, "config/game.json");
    if (!text) {
        Log::Warning("config/game.json not found; using the built-in game settings");
        return GameConfig{};
    }
    std::string error;
    auto root = JsonReader::Parse(*text, &error);
    if (!root || !root->is_object()) {
        Log::Error("config/game.json cannot be read (" + error + "); using the built-in game settings");
        return GameConfig{};
    }
    return FromJson(*root);
}

}  // namespace brenvik
