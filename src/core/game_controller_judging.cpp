// Judging released words and recording found words.
#include "core/game_controller.h"
#include "core/save_manager.h"
#include "platform/game_object.h"

namespace brenvik {

void GameController::OnWordSelected(const std::string& word) {
    if (!currentActiveLevel_ || word.empty()) return;
    std::shared_ptr<ActiveLevel> hold = currentActiveLevel_;  // completion may replace it
    ActiveLevel& level = *hold;
    lastReveal_ = {};
    lastJudgement_ = JudgeWord(*level.levelData, *level.levelSaveData, dictionary_, word);
    const WordJudgement& j = lastJudgement_;

    switch (j.verdict) {
        case WordVerdict::AlreadyFound:
            if (selectedLetters) selectedLetters->SetAlreadyFound();
            if (j.target) {
                if (IWordBoard* board = BoardFor(level)) board->ShakeWord(*j.target);
            } else if (extraWords) {
                extraWords->ShakeContainer();
            }
            PlaySound("word-already-found");
            break;
        case WordVerdict::Target: {
            std::string text = j.target->Word;
            std::string meaning = j.entry ? j.entry->meaning : std::string();
            lastReveal_ = FoundWord(level, *j.target);
            listToshow(text, meaning);
            if (selectedLetters) selectedLetters->SetCorrect();
            PlaySound("word-correct");
            break;
        }
        case WordVerdict::Invalid:
            if (selectedLetters) selectedLetters->SetWrong();
            PlaySound("word-invalid");
            break;
        case WordVerdict::TooShort:
            if (selectedLetters) selectedLetters->SetWrong();
            PlaySound("word-invalid");
            if (ExtraWordSizeImg) {
                SetActive(ExtraWordSizeImg, true);
                if (tooShortTimer_) CancelInvoke(tooShortTimer_);
                tooShortTimer_ = Invoke([this] { SetActive(ExtraWordSizeImg, false); }, 2.0);
            }
            break;
        case WordVerdict::Extra:
            listToshow(j.entry->word, j.entry->meaning);
            FoundExtraWord(level, word);
            if (selectedLetters)
                selectedLetters->SetExtraWord(extraWords ? extraWords->TargetRect() : Rect{});
            PlaySound("word-extra");
            break;
    }
    FinishPendingShareStep();
}

void GameController::OnSelectedLettersUpdated(const std::string& letters) {
    if (!selectedLetters) return;
    Color color = currentActiveLevel_ && currentActiveLevel_->packInfo
                      ? currentActiveLevel_->packInfo->color
                      : Color::White();
    selectedLetters->SetSelectedLetters(letters, color);
}

// Records first, then draws the crossing words the new letters completed, then the word itself.
// The outcome is returned so that OnWordSelected can keep it in lastReveal.
RevealOutcome GameController::FoundWord(ActiveLevel& level, const WordData& levelWordData) {
    RevealOutcome out = RecordFoundWord(*level.levelData, *level.levelSaveData, levelWordData);
    SetActive(MeaningButton, true);
    ShowWordsOnBoard(level, out.completedCrossings);
    ShowWordOnBoard(level, levelWordData);
    OpenShareStepIfComplete(level);
    RequestSave();
    return out;
}

// Unlike FoundWord, this makes no completeness check and draws nothing on the word board.
void GameController::FoundExtraWord(ActiveLevel& level, const std::string& word) {
    RecordExtraWord(*level.levelSaveData, word);
    SetActive(MeaningButton, true);
    if (extraWords) extraWords->SetNumExtraWordsFound(level.levelSaveData->extraWords);
    RequestSave();
}

void GameController::RequestSave() {
    if (SaveManager* sm = SaveManager::Instance()) sm->RequestSave();
}

void GameController::ShowWordOnBoard(ActiveLevel& level, const WordData& levelWordData) {
    if (IWordBoard* board = BoardFor(level)) board->ShowWord(levelWordData);
}

void GameController::ShowWordsOnBoard(ActiveLevel& level, const std::vector<const WordData*>& words) {
    for (const WordData* w : words)
        if (w) ShowWordOnBoard(level, *w);
}

bool GameController::IsBoardComplete(ActiveLevel& level) {
    return brenvik::IsBoardComplete(*level.levelData, *level.levelSaveData);
}

std::optional<ExtWordData> GameController::FindDictionaryEntry(const std::string& word) {
    return dictionary_.Find(word);
}

// May return null when that board was not set, so callers test the result.
IWordBoard* GameController::BoardFor(ActiveLevel& level) const {
    return level.levelData->LevelType() == LevelData::Type::Grid ? wordBoardGrid : wordBoardList;
}

void GameController::OpenShareStepIfComplete(ActiveLevel& level) {
    if (!IsBoardComplete(level)) return;
    std::shared_ptr<ActiveLevel> shared =
        currentActiveLevel_.get() == &level ? currentActiveLevel_ : std::make_shared<ActiveLevel>(level);
    shareOpenedByCompletion_ = true;
    if (IsSpecOrDaily()) {
        level.levelSaveData->completed = true;
        showDailyPopupShare(shared, false);
    } else {
        showSharePopup(shared, false);
    }
}

}  // namespace brenvik
