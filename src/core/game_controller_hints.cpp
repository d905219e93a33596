// The three hints: buying, choosing the letter, revealing it.
#include "core/coins.h"
#include "core/game_controller.h"
#include "core/hint_choice.h"

namespace brenvik {

void GameController::ShowHint() {
    if (!currentActiveLevel_) return;
    std::shared_ptr<ActiveLevel> hold = currentActiveLevel_;
    // Nothing left to reveal: nothing is charged.
    std::optional<HintPick> pick = ChooseSingleHint(*hold->levelData, *hold->levelSaveData);
    if (!pick) return;
    if (coins_ < CoinCostPerHint()) {
        ShowPopup(kNotEnoughCoinsPopup);
        return;
    }
    coins_ = AddSaturating(coins_, -1LL * CoinCostPerHint());
    if (coinCounter) coinCounter->SetCoinsText(coins_);
    ShowLetterForHint(*hold, *pick->word, pick->letterIndex);
    PlaySound("hint-used");
    sendEvent("item used", "single");
    FinishPendingShareStep();
}

void GameController::ShowMultiHint() {
    if (!currentActiveLevel_) return;
    std::shared_ptr<ActiveLevel> hold = currentActiveLevel_;
    // A list level, or a grid with every letter shown, has nothing to reveal: no charge.
    if (hold->levelData->LevelType() != LevelData::Type::Grid ||
        HiddenCells(*hold->levelSaveData).empty() || config_.numToShowForMultiHint <= 0)
        return;
    if (coins_ < CoinCostPerMultiHint()) {
        ShowPopup(kNotEnoughCoinsPopup);
        return;
    }
    coins_ = AddSaturating(coins_, -1LL * CoinCostPerMultiHint());
    if (coinCounter) coinCounter->SetCoinsText(coins_);
    ShowMultiHint(*hold, config_.numToShowForMultiHint);
    PlaySound("hint-used");
    sendEvent("item used", "multi");
    FinishPendingShareStep();
}

void GameController::TogglePlayerSelectingHint() {
    if (!currentActiveLevel_) return;
    if (playerSelectingHint_) {
        EndPlayerSelectingHint();
        return;
    }
    if (coins_ < CoinCostPerTargetHint()) {
        ShowPopup(kNotEnoughCoinsPopup);
        return;
    }
    playerSelectingHint_ = true;
    sendEvent("item used", "target");
    if (uiController) uiController->UpdatePlayerSelectingHint();
}

void GameController::EndPlayerSelectingHint() {
    if (!playerSelectingHint_) return;
    playerSelectingHint_ = false;
    sendEvent("item used", "target");
    if (uiController) uiController->UpdatePlayerSelectingHint();
}

void GameController::OnWordGridCellClicked(int row, int col) {
    if (!currentActiveLevel_ || !playerSelectingHint_) return;
    std::shared_ptr<ActiveLevel> hold = currentActiveLevel_;
    LevelData& data = *hold->levelData;
    LevelSaveData& state = *hold->levelSaveData;
    if (data.LevelType() == LevelData::Type::Grid) {
        if (!state.InGrid(row, col) || state.characterGrid[row][col] != LevelSaveData::kHidden)
            return;
        int letter = 0;
        const WordData* w = data.GetLevelWordData(row, col, letter);
        if (!w) return;
        ShowLetterForTargetHint(*w, letter);
    } else {
        const auto& words = data.Words();
        if (row < 0 || row >= static_cast<int>(words.size())) return;
        const WordData& w = words[row];
        if (col < 0 || col >= static_cast<int>(w.Word.size())) return;
        if (state.HasFoundWord(w.Word)) return;
        const std::vector<bool>* flags = state.hintIndicesUsed.Find(w.Word);
        if (flags && col < static_cast<int>(flags->size()) && (*flags)[col]) return;
        ShowLetterForTargetHint(w, col);
    }
    FinishPendingShareStep();
}

// Reveals a letter without touching the coins. It also leaves a pending share step open, which the
// next Update then finishes.
void GameController::ShowHint(ActiveLevel& level) {
    if (auto pick = ChooseSingleHint(*level.levelData, *level.levelSaveData))
        ShowLetterForHint(level, *pick->word, pick->letterIndex);
}

void GameController::ShowMultiHint(ActiveLevel& level, int numberOfHints) {
    if (level.levelData->LevelType() == LevelData::Type::Grid)
        ShowMultiHintForGrid(level, numberOfHints);
}

void GameController::ShowMultiHintForGrid(ActiveLevel& level, int numberOfHints) {
    // The whole batch is chosen from the state as it stands before the first letter is revealed.
    std::vector<HintPick> picks =
        ChooseMultiHintCells(*level.levelData, *level.levelSaveData, numberOfHints, rng_);
    for (const HintPick& p : picks) ShowLetterForHint(level, *p.word, p.letterIndex);
}

int GameController::GetHintIndex(ActiveLevel& level, const WordData& levelWordData) {
    // The qualification is needed: unqualified, the name would find this two-argument member and
    // hide the free function.
    return brenvik::GetHintIndex(*level.levelData, *level.levelSaveData, levelWordData);
}

void GameController::ShowLetterForHint(ActiveLevel& level, const WordData& w, int letterIndex) {
    HintReveal r = RevealHintLetter(*level.levelData, *level.levelSaveData, w, letterIndex);
    IWordBoard* board = BoardFor(level);
    if (level.levelData->LevelType() == LevelData::Type::List) {
        if (r.wordCompleted) ShowWordOnBoard(level, w);
    } else {
        if (r.wordCompleted) {
            ShowWordOnBoard(level, w);
            SetActive(MeaningButton, true);
            const std::optional<ExtWordData> entry = dictionary_.Find(w.Word);
            listToshow(w.Word, entry ? entry->meaning : std::string());
        }
        ShowWordsOnBoard(level, r.completedCrossings);
    }
    if (board) board->ShowLetterForHint(w, letterIndex);
    OpenShareStepIfComplete(level);
    RequestSave();
}

void GameController::ShowLetterForTargetHint(const WordData& wordData, int letterIndex) {
    if (!currentActiveLevel_) return;
    std::shared_ptr<ActiveLevel> hold = currentActiveLevel_;
    // The coins were enough when the mode was armed but may have been spent since.
    if (coins_ < CoinCostPerTargetHint()) {
        ShowPopup(kNotEnoughCoinsPopup);
        EndPlayerSelectingHint();
        return;
    }
    coins_ = AddSaturating(coins_, -1LL * CoinCostPerTargetHint());
    if (coinCounter) coinCounter->SetCoinsText(coins_);
    EndPlayerSelectingHint();
    ShowLetterForHint(*hold, wordData, letterIndex);
    PlaySound("hint-used");
}

}  // namespace brenvik
