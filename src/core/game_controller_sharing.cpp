// The share step's hand-over to completion, and the meaning lists.
#include "core/game_controller.h"

namespace brenvik {

void GameController::showSharePopup(std::shared_ptr<ActiveLevel> level, bool isHelp) {
    OpenShareStep(std::move(level), isHelp, false);
}

void GameController::showDailyPopupShare(std::shared_ptr<ActiveLevel> level, bool isHelp) {
    OpenShareStep(std::move(level), isHelp, true);
}

void GameController::OpenShareStep(std::shared_ptr<ActiveLevel> level, bool isHelp, bool daily) {
    curActLevel_ = level;
    if (shareStep && level) {
        if (daily)
            shareStep->showDailyPopupShare(*level, isHelp);
        else
            shareStep->showSharePopup(*level, isHelp);
        return;
    }
    // No share panel: the step closes as a dismiss as soon as the current operation is over.
    shareDismissPending_ = true;
}

void GameController::FinishPendingShareStep() {
    if (!shareDismissPending_) return;
    shareDismissPending_ = false;
    dismissSharePopup();
}

void GameController::dismissSharePopup() {
    // Only a step opened by the board becoming complete completes the level: the help button
    // opens it too, and a finished daily level's board stays complete.
    bool byCompletion = shareOpenedByCompletion_;
    shareOpenedByCompletion_ = false;
    if (!byCompletion || !currentActiveLevel_ || !IsBoardComplete(*currentActiveLevel_)) return;
    if (IsSpecOrDaily())
        Complete_DailyOrSpecial();
    else
        CompleteLevel(curActLevel_ ? curActLevel_ : currentActiveLevel_);
}

void GameController::shareStepShared() {
    const std::string eventValue = CurrentEventValue();
    const bool completes = shareOpenedByCompletion_ && currentActiveLevel_ && IsBoardComplete(*currentActiveLevel_);
    dismissSharePopup();
    sendEvent(completes ? "Share" : "Help", eventValue);
}

void GameController::sharePopupHelp() {
    if (!currentActiveLevel_) return;
    shareOpenedByCompletion_ = false;
    const bool daily = uiController ? uiController->isSpecOrDaily() : IsSpecOrDaily();
    OpenShareStep(currentActiveLevel_, true, daily);
}

void GameController::listToshow(const std::string& word, const std::string& meaning) {
    GameController* gc = Instance();
    bool daily = gc ? gc->IsSpecOrDaily() : false;
    (daily ? dailyPuzzleArr_ : wordAndMeaningArr_).push_back({word, meaning});
}

void GameController::showMeaningPanel() { SetActive(MeaningScrollPanel, true); }

const std::vector<ExtWordData>& GameController::MeaningListInUse() const {
    return IsSpecOrDaily() ? dailyPuzzleArr_ : wordAndMeaningArr_;
}

}  // namespace brenvik
