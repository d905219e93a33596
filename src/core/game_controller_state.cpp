// The operations other layers change the controller's run-time state through: each keeps
// what shows the value in step and asks for a save where the value is kept.
#include "core/game_controller.h"

namespace brenvik {

std::vector<std::pair<std::string, std::string>> GameController::TakeEvents() {
    std::vector<std::pair<std::string, std::string>> taken;
    taken.swap(eventOutbox_);
    return taken;
}

void GameController::SetCoins(int coins) {
    coins_ = coins;
    if (coinCounter) coinCounter->SetCoinsText(coins_);
    RequestSave();
}

void GameController::SetGamePoints(int points) {
    gamePoints_ = points;
    RequestSave();
}

void GameController::SetLevelsTillAd(int levels) {
    numLevelsTillAdShows_ = levels;
    RequestSave();
}

void GameController::SetPosition(const ProgressPosition& position) {
    position_ = position;
    RequestSave();
}

void GameController::KeepLevelSave(const std::string& id, std::shared_ptr<LevelSaveData> state) {
    levelSaveDatas_.Set(id, std::move(state));
}

bool GameController::TakeCatNewStart() {
    const bool was = catNewStart_;
    catNewStart_ = false;
    return was;
}

}  // namespace brenvik
