// The game controller's record in the save file, and the one-time legacy import.
#include <climits>
#include <system_error>

#include "core/coins.h"
#include "core/copy_aside.h"
#include "core/game_config.h"
#include "core/game_controller.h"
#include "core/json_writer.h"
#include "core/save_manager.h"
#include "platform/app_paths.h"
#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik {

Json GameController::Save() {
    Json levels = Json::array();
    for (const auto& [id, state] : levelSaveDatas_) {
        Json entry = Json::object();
        entry["id"] = id;
        entry["data"] = state ? state->Save() : Json::object();
        levels.push_back(std::move(entry));
    }
    Json out = Json::object();
    out["levels"] = std::move(levels);
    out["coins"] = coins_;
    out["game_points"] = gamePoints_;
    out["num_levels_till_ad_shown"] = numLevelsTillAdShows_;
    return out;
}

std::filesystem::path GameController::LegacySavePath() const {
    std::filesystem::path folder = dataFolder;
    if (folder.empty()) {
        SaveManager* sm = SaveManager::Instance();
        folder = sm ? sm->DataFolder() : AppPaths::DataFolder();
    }
    return folder / (config_.saveFileName + ".json");
}

bool GameController::LoadSave() {
    levelSaveDatas_.clear();
    SaveManager* sm = SaveManager::Instance();

    std::filesystem::path legacy = LegacySavePath();
    std::filesystem::path saveFile =
        sm ? sm->SaveFilePath() : legacy.parent_path() / "save.json";
    std::error_code ec;
    bool isSaveFile = legacy.lexically_normal() == saveFile.lexically_normal() ||
                      std::filesystem::equivalent(legacy, saveFile, ec);
    // Only a plain name stays inside the data folder and off the game's other files.
    bool plainName = GameConfig::IsPlainSaveFileName(config_.saveFileName);
    if (!plainName) Log::Error("saveFileName '" + config_.saveFileName + "' is not a plain file name; no legacy save is imported");
    if (plainName && !isSaveFile && std::filesystem::exists(legacy, ec)) {
        std::optional<std::string> text = ReadFile(legacy);
        std::string error;
        std::optional<Json> json = text ? JsonReader::Parse(*text, &error) : std::nullopt;
        if (json && json->is_object()) {
            Log::Info("LoadSave==" + ConvertToJsonString(*json));
            bool whole = ParseSaveData(*json);
            // A level state that could not be read survives in a copy of the legacy file.
            bool kept = whole || !CopyAside(legacy).empty();
            // The imported progress is written to the save file before the old file goes, so a
            // crash before the next pause cannot lose it.
            if (sm && sm->Save() && kept)
                std::filesystem::remove(legacy, ec);
            else
                Log::Warning(legacy.string() + ": imported but kept until the save file is written");
            return true;
        }
        KeepAside(legacy);
        Log::Error(legacy.string() + ": legacy save cannot be read (" +
                   (error.empty() ? std::string("not a JSON object") : error) + "); kept aside");
    }

    if (!sm) return false;
    std::optional<Json> mine = sm->LoadSave(*this);
    if (!mine) return false;
    if (!mine->is_object()) {
        // A record of the wrong type holds nothing to apply: a new player, with a copy kept.
        sm->KeepCopyAside("the record '" + SaveId() + "' is not an object");
        return false;
    }
    if (!ParseSaveData(*mine)) sm->KeepCopyAside("part of it cannot be read");
    return true;
}

bool GameController::ParseSaveData(const Json& json) {
    std::vector<std::string> problems;
    if (!json.is_object()) problems.push_back("the record is not an object");
    // A total that is there must be a whole number in range; a bad one keeps its default.
    auto total = [&](const char* key, int& field, int min) {
        field = 0;
        const Json* v = JsonReader::Find(json, key);
        if (!v) return;
        std::optional<int> n = JsonReader::IntValue(*v);
        if (!n || *n < min)
            problems.push_back(std::string("\"") + key + "\" is not a number from " +
                               std::to_string(min));
        else
            field = *n;
    };
    total("game_points", gamePoints_, 0);
    total("num_levels_till_ad_shown", numLevelsTillAdShows_, INT_MIN);
    total("coins", coins_, 0);
    sendEvent("app opened", std::to_string(coins_) + "|" + AppPaths::AppVersion());

    if (const Json* levels = JsonReader::Find(json, "levels"); levels && !levels->is_array())
        problems.push_back("\"levels\" is not an array");
    for (const Json& element : JsonReader::Arr(json, "levels")) {
        const Json* idValue = JsonReader::Find(element, "id");
        if (!idValue || !idValue->is_string() || idValue->get<std::string>().empty()) {
            // Without an id a state belongs to no level (and all such would collapse into one).
            problems.push_back("a level state without an id");
            continue;
        }
        std::string id = idValue->get<std::string>();
        const Json* data = JsonReader::Find(element, "data");
        if (data && !data->is_object()) {
            problems.push_back("level '" + id + "': \"data\" is not an object");
            continue;
        }
        std::shared_ptr<LevelSaveData> state;
        LevelSaveData::Problems stateProblems;
        try {
            state = std::make_shared<LevelSaveData>(JsonReader::Obj(element, "data"), &stateProblems);
        } catch (const SaveFormatError& e) {
            // One broken level state must not cost the rest; the caller keeps a copy of the file.
            problems.push_back("level '" + id + "': " + e.what());
            continue;
        }
        for (const std::string& p : stateProblems) problems.push_back("level '" + id + "': " + p);
        for (const std::string& word : state->foundWords) {
            const std::optional<ExtWordData> entry = dictionary_.Find(word);
            listToshow(word, entry ? entry->meaning : std::string());
        }
        levelSaveDatas_.Set(id, std::move(state));
    }
    for (const std::string& p : problems) Log::Error("save file: " + p);
    return problems.empty();
}

}  // namespace brenvik
