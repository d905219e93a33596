// The share step's hand-over to completion, and the meaning lists.
#include "core/game_controller.h"

namespace brenvik {

void GameController::showSharePopup(std::shared_ptr<ActiveLevel> level, bool isHelp) {
    CurActLevel = level;
    if (shareStep && level) {
        shareStep->showSharePopup(*level, isHelp);
        return;
    }
    // No share panel: the step closes as a dismiss as soon as the current operation is over.
    shareDismissPending_ = true;
}

void GameController::showDailyPopupShare(std::shared_ptr<ActiveLevel> level, bool isHelp) {
    CurActLevel = level;
    if (shareStep && level) {
        shareStep->showDailyPopupShare(*level, isHelp);
        return;
    }
    shareDismissPending_ = true;
}

void GameController::FinishPendingShareStep() {
    if (!shareDismissPending_) return;
    shareDismissPending_ = false;
    dismissSharePopup();
}

void GameController::dismissSharePopup() {
    if (!CurrentActiveLevel || !IsBoardComplete(*CurrentActiveLevel)) return;
    if (IsSpecOrDaily())
        Complete_DailyOrSpecial();
    else
        CompleteLevel(CurActLevel ? CurActLevel : CurrentActiveLevel);
}

void GameController::listToshow(const std::string& word, const std::string& meaning) {
    GameController* gc = Instance();
    bool daily = gc ? gc->IsSpecOrDaily() : false;
    (daily ? dailyPuzzleArr : wordAndMeaningArr).push_back({word, meaning});
}

void GameController::showMeaningPanel() { SetActive(MeaningScrollPanel, true); }

const std::vector<ExtWordData>& GameController::MeaningListInUse() const {
    return IsSpecOrDaily() ? dailyPuzzleArr : wordAndMeaningArr;
}

}  // namespace brenvik
