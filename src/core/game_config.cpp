/*
 * Builds the game settings from a JSON file, starting from the struct's defaults and overwriting
 * them key by key. Loading finds and parses the text, then hands the object on for checking. Each
 * value is checked on its own, so a bad one costs only its own setting.
 */
#include "core/game_config.h"

#include <climits>

#include "platform/log.h"

namespace brenvik {

bool GameConfig::IsPlainSaveFileName(const std::string& name) {
    // The dot rules refuse "." and "..", and the character list below has no slash or backslash,
    // so the name cannot point outside its folder.
    if (name.empty() || name.size() > 64 || name.front() == '.' || name.back() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    // Other files the game keeps beside the save file.
    for (const char* taken : {"settings", "device-id"})
        if (name == taken) return false;
    return true;
}

GameConfig GameConfig::FromJson(const Json& root) {
    GameConfig c;
    auto refuse = [](const std::string& key, const std::string& why) {
        Log::Error(std::string("config/game.json: \"") + key + "\" " + why + "; the default is used");
    };
    auto readInt = [&](const char* key, int& field, int lo, int hi) {
        const Json* v = JsonReader::Find(root, key);
        if (!v) return;
        std::optional<int> n = JsonReader::IntValue(*v);
        // Both ends are allowed: a coinsMultiplier of 1000 is taken, while 1001 is logged and
        // leaves the default of 1.
        if (n && *n >= lo && *n <= hi)
            field = *n;
        else
            refuse(key, "is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    };
    // Without an object there are no keys to read, so the defaults go back without a log line;
    // Load has already logged that case itself.
    if (!root.is_object()) return c;
    if (const Json* v = JsonReader::Find(root, "saveFileName")) {
        if (v->is_string() && IsPlainSaveFileName(v->get<std::string>()))
            c.saveFileName = v->get<std::string>();
        else
            refuse("saveFileName", "is not a plain file name");
    }
    readInt("coinsToStart", c.coinsToStart, 0, INT_MAX);
    readInt("coinsMultiplier", c.coinsMultiplier, 0, 1000);
    readInt("numToShowForMultiHint", c.numToShowForMultiHint, 0, 1000);
    readInt("numLevelsTillAd", c.numLevelsTillAd, 0, 1000000);
    readInt("dailyAndSpecialRewerdCoins", c.dailyAndSpecialRewerdCoins, 0, INT_MAX);
    if (const Json* v = JsonReader::Find(root, "debugDisableLocking")) {
        if (v->is_boolean())
            c.debugDisableLocking = v->get<bool>();
        else
            refuse("debugDisableLocking", "is not true or false");
    }
    return c;
}

GameConfig GameConfig::Load(const AssetRoots& roots) {
    auto text = ReadAsset(roots, "config/game.json");
    // A missing file is only a warning, as the defaults are enough to run on; a file that is there
    // but cannot be used is an error.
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
