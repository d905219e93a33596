#include "app/core_commands.h"

#include "app/script_driver.h"
#include "platform/app_paths.h"
#include "core/game_config.h"
#include "core/game_controller.h"
#include "core/save_manager.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace brenvik {
namespace {

std::optional<std::string> NoGame() { return std::string("the game scene is not loaded"); }

Json LevelState(GameController& gc) {
    if (!gc.CurrentActiveLevel()) return nullptr;
    ActiveLevel& level = *gc.CurrentActiveLevel();
    LevelData& data = *level.levelData;
    LevelSaveData& state = *level.levelSaveData;
    Json out = Json::object();
    out["id"] = data.Id();
    out["number"] = data.GameLevelNumber;
    out["type"] = data.LevelType() == LevelData::Type::Grid ? "grid" : "list";
    out["letters"] = data.Letters();
    Json words = Json::array();
    for (const WordData& w : data.Words()) words.push_back(w.Word);
    out["words"] = std::move(words);
    out["found"] = state.foundWords;
    out["extraWords"] = state.extraWords;
    out["completed"] = state.completed;
    Json grid = Json::array();
    for (const auto& row : state.characterGrid) {
        std::string text;
        for (char16_t c : row) {
            if (c == LevelSaveData::kNoCell) text.push_back('.');
            else if (c == LevelSaveData::kHidden) text.push_back('_');
            else if (c < 0x80) text.push_back(static_cast<char>(c));
            else text.push_back('?');
        }
        grid.push_back(std::move(text));
    }
    out["grid"] = std::move(grid);
    return out;
}

}  // namespace

GameController& AddGameCoreInactive(Scene& scene, const AssetRoots& roots, unsigned randomSeed) {
    if (!SaveManager::Instance()) scene.CreateObject("SaveManager").AddComponent<SaveManager>();
    GameObject& obj = scene.CreateObject("GameController");
    obj.SetActive(false);
    GameController& gc = obj.AddComponent<GameController>();
    gc.Configure(GameConfig::Load(roots));
    gc.assetRoots = roots;
    gc.levelCheckRecord = AppPaths::CacheFolder() / "level-checks.txt";
    gc.randomSeed = randomSeed;
    return gc;
}

void RegisterCoreCommands(ScriptDriver& driver) {
    using Args = ScriptDriver::Args;
    driver.AddCommand("start", [](const Args& a) -> std::optional<std::string> {
        if (a.size() != 3) return "usage: start PACK CATEGORY LEVEL";
        auto p = ScriptDriver::ParseInt(a[0]), c = ScriptDriver::ParseInt(a[1]),
             l = ScriptDriver::ParseInt(a[2]);
        if (!p || !c || !l) return "start: not a level position";
        GameController* gc = GameController::Instance();
        if (!gc) return NoGame();
        if (!gc->GetLevelData(*p, *c, *l))
            return "start: no level at " + a[0] + " " + a[1] + " " + a[2];
        gc->StartLevel(*p, *c, *l);
        return std::nullopt;
    });
    driver.AddCommand("play", [](const Args& a) -> std::optional<std::string> {
        if (!a.empty()) return "usage: play";
        GameController* gc = GameController::Instance();
        if (!gc) return NoGame();
        if (!gc->GetLevelData(gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex()))
            return "play: every level is completed";
        gc->StartLevel(gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex());
        return std::nullopt;
    });
    driver.AddCommand("select", [](const Args& a) -> std::optional<std::string> {
        if (a.size() != 1) return "usage: select WORD";
        GameController* gc = GameController::Instance();
        if (!gc) return NoGame();
        if (!gc->CurrentActiveLevel()) return "select: no level has been started";
        gc->OnWordSelected(a[0]);
        return std::nullopt;
    });

    driver.AddStateWriter([](Json& state) {
        GameController* gc = GameController::Instance();
        if (!gc) return;
        state["coins"] = gc->Coins();
        state["points"] = gc->GamePoints();
        state["next"] = Json::array({gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex()});
        state["lastLevelCompleted"] = gc->LastLevelCompleted();
        state["prices"] = Json::array({GameController::CoinCostPerHint(),
                                       GameController::CoinCostPerMultiHint(),
                                       GameController::CoinCostPerTargetHint()});
        state["selectingHint"] = gc->PlayerSelectingHint();
        Json meanings = Json::array();
        for (const ExtWordData& e : gc->MeaningListInUse())
            meanings.push_back(Json::array({e.word, e.meaning}));
        state["meanings"] = std::move(meanings);
        Json events = Json::array();
        // What happened since the last `state`: the list is handed over, so it never grows
        // over a long run.
        for (const auto& [name, value] : gc->TakeEvents()) events.push_back(Json::array({name, value}));
        state["events"] = std::move(events);
        if (SaveManager* sm = SaveManager::Instance()) state["saveError"] = sm->lastSaveError();
        state["level"] = LevelState(*gc);
    });
}

}  // namespace brenvik
