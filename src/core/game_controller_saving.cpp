// The game controller's record in the save file, and the one-time legacy import.
#include <system_error>

#include "core/copy_aside.h"
#include "core/game_controller.h"
#include "core/json_writer.h"
#include "core/save_manager.h"
#include "platform/app_paths.h"
#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik {

Json GameController::Save() {
    Json levels = Json::array();
    for (const auto& [id, state] : levelSaveDatas) {
        Json entry = Json::object();
        entry["id"] = id;
        entry["data"] = state ? state->Save() : Json::object();
        levels.push_back(std::move(entry));
    }
    Json out = Json::object();
    out["levels"] = std::move(levels);
    out["coins"] = Coins;
    out["game_points"] = GamePoints;
    out["num_levels_till_ad_shown"] = NumLevelsTillAdShows;
    return out;
}

std::filesystem::path GameController::LegacySavePath() const {
    std::filesystem::path folder = dataFolder;
    if (folder.empty()) {
        SaveManager* sm = SaveManager::Instance();
        folder = sm ? sm->DataFolder() : AppPaths::DataFolder();
    }
    return folder / (saveFileName + ".json");
}

bool GameController::LoadSave() {
    levelSaveDatas.clear();
    SaveManager* sm = SaveManager::Instance();

    std::filesystem::path legacy = LegacySavePath();
    std::filesystem::path saveFile =
        sm ? sm->SaveFilePath() : legacy.parent_path() / "save.json";
    std::error_code ec;
    bool isSaveFile = legacy.lexically_normal() == saveFile.lexically_normal() ||
                      std::filesystem::equivalent(legacy, saveFile, ec);
    if (!isSaveFile && std::filesystem::exists(legacy, ec)) {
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
    if (!ParseSaveData(*mine)) sm->KeepCopyAside("a level state cannot be read");
    return true;
}

bool GameController::ParseSaveData(const Json& json) {
    bool whole = true;
    GamePoints = static_cast<int>(JsonReader::Int(json, "game_points"));
    NumLevelsTillAdShows = static_cast<int>(JsonReader::Int(json, "num_levels_till_ad_shown"));
    Coins = static_cast<int>(JsonReader::Int(json, "coins"));
    sendEvent("app opened", std::to_string(Coins) + "|" + AppPaths::AppVersion());

    for (const Json& element : JsonReader::Arr(json, "levels")) {
        std::string id = JsonReader::Str(element, "id");
        std::shared_ptr<LevelSaveData> state;
        try {
            state = std::make_shared<LevelSaveData>(JsonReader::Obj(element, "data"));
        } catch (const SaveFormatError& e) {
            // One broken level state must not cost the rest; the caller keeps a copy of the file.
            Log::Error("save file: level '" + id + "' cannot be read: " + e.what());
            whole = false;
            continue;
        }
        for (const std::string& word : state->foundWords) {
            const ExtWordData* entry = dictionary_.Find(word);
            listToshow(word, entry ? entry->meaning : std::string());
        }
        levelSaveDatas.Set(id, std::move(state));
    }
    return whole;
}

}  // namespace brenvik
