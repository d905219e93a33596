// Level completion, rewards, progression and unlocking.
#include "core/coins.h"
#include "core/game_controller.h"
#include "core/progression.h"

namespace brenvik {

void GameController::CompleteLevel(std::shared_ptr<ActiveLevel> level) {
    if (!level || !level->levelData || !level->levelSaveData) return;
    shareOpenedByCompletion_ = false;  // a share panel that completed the level itself
    wordAndMeaningArr_ = {};
    dailyPuzzleArr_ = {};
    SetActive(MeaningButton, false);

    LevelData& data = *level->levelData;
    LevelSaveData& state = *level->levelSaveData;
    sendEvent("level finished", "R" + std::to_string(data.GameLevelNumber));

    bool wasCompleted = state.completed;
    int extra = state.extraWords;
    state.completed = true;
    state.Reset(data);

    int pointsBefore = gamePoints_;
    int pointsAwarded = 0, coinsAwarded = 0, coinsBefore = 0, coinsAfter = 0;
    int extraShown = 0, extraBefore = 0, extraAfter = 0;
    if (!wasCompleted) {
        pointsAwarded = CalculateGamePointsAwardedForLevel(*level);
        gamePoints_ = AddSaturating(gamePoints_, pointsAwarded);
        if (level->categoryInfo && IsCategoryCompleted(*level->categoryInfo)) catNewStart_ = true;
        coinsAwarded = level->categoryInfo ? level->categoryInfo->coinsAwarded : 0;
        coinsBefore = coins_;
        coins_ = AddSaturating(coins_, 1LL * config_.coinsMultiplier * coinsAwarded);
        coinsAfter = coins_;
        if (extra >= 1) {
            extraShown = extra;
            extraBefore = coins_;
            coins_ = AddSaturating(coins_, 1LL * config_.coinsMultiplier * extra);
            extraAfter = coins_;
        }
    }
    const LevelCompletePayload popupData{level,        wasCompleted, pointsBefore, pointsAwarded,
                                         coinsAwarded, coinsBefore,  coinsAfter,   extraShown,
                                         extraBefore,  extraAfter,   IsLastLevel(data)};
    ++completionCardsDue_;
    Invoke(
        [this, popupData] {
            --completionCardsDue_;
            ShowPopup(kLevelCompletePopup, popupData,
                      [this](std::optional<LevelCompleteChoice> choice) { OnLevelCompletePopupClosed(choice); });
        },
        0.5);

    SetNextLevelIndices();

    RequestSave();
    ScheduleCloudSave();
}

void GameController::Complete_DailyOrSpecial() {
    shareOpenedByCompletion_ = false;
    if (speciaLBool_)
        sendEvent("level finished", SpecialEventValue(specialLvlNumforEvent_));
    else
        sendEvent("level finished", "D");
    coins_ = AddSaturating(coins_, 1LL * config_.coinsMultiplier * config_.dailyAndSpecialRewerdCoins);
    ++completionCardsDue_;
    Invoke(
        [this] {
            --completionCardsDue_;
            ShowPopup(kDailyOrSpecialCompletePopup, {},
                      [this](std::optional<PopupClosed>) { OnDailyOrSpecial_CompletePopupClosed(); });
        },
        0.5);
    RequestSave();
    ScheduleCloudSave();
}

void GameController::ScheduleCloudSave() {
    // A signed-in player's progress goes to the cloud copy shortly after a completion.
    Invoke(
        [this] {
            // Sign-in is checked when the timer fires, not when it is set, so a change in between
            // is respected.
            if (uiController && uiController->isLoggedIn()) uiController->saveGame();
        },
        1.5);
}

int GameController::CalculateGamePointsAwardedForLevel(ActiveLevel& level) {
    // The namespace qualifier is needed: inside the class the bare name finds this member and
    // hides the free function.
    return brenvik::CalculateGamePointsAwardedForLevel(*level.levelData);
}

bool GameController::IsCategoryCompleted(CategoryInfo& categoryInfo) {
    return brenvik::IsCategoryCompleted(categoryInfo, levelSaveDatas_);
}

bool GameController::IsLastLevel(const LevelData& levelData) const {
    return brenvik::IsLastLevel(packInfos, levelData);
}

void GameController::OnLevelCompletePopupClosed(std::optional<LevelCompleteChoice> choice) {
    // The level's state was reset for a replay as it completed, so the solved board under the
    // card is stale: every way out but PlayNext leaves it for the previous screen.
    if (choice == LevelCompleteChoice::PlayNext && currentActiveLevel_) {
        std::shared_ptr<ActiveLevel> hold = currentActiveLevel_;
        PlayNextLevel(*hold);
        return;
    }
    if (screenManager) screenManager->Back();
}

void GameController::OnDailyOrSpecial_CompletePopupClosed() {
    if (screenManager) screenManager->Back();
    if (speciaLBool_ && uiController && currentActiveLevel_ && currentActiveLevel_->packInfo)
        uiController->specialPacks_fileProcess(currentActiveLevel_->packInfo->packName);
}

void GameController::PlayNextLevel(ActiveLevel& level) {
    PackInfo* pack = nullptr;
    CategoryInfo* category = nullptr;
    int index = 0;
    if (GetNextLevel(level, pack, category, index)) {
        StartLevel(*pack, *category, index);
        // Usually "game" is still shown; after a back key in the half second before the card
        // opened it is not, and the next level must not run unseen under the menus.
        if (screenManager) screenManager->Show("game");
        if (messagePopup) messagePopup->generatePopupforLevel();
        if (catNewStart_) {
            if (messagePopup) messagePopup->catCompeltPopUp();
            catNewStart_ = false;
        }
    } else {
        if (screenManager) screenManager->Home();
        if (uiController) uiController->UpdateUI();
    }
}

// The out parameters are written only on success; on false the caller's values are untouched.
bool GameController::GetNextLevel(ActiveLevel& level, PackInfo*& packInfo,
                                  CategoryInfo*& categoryInfo, int& levelIndex) {
    if (!level.levelData) return false;
    NextLevel next;
    if (!brenvik::GetNextLevel(packInfos, *level.levelData, next)) return false;
    packInfo = next.packInfo;
    categoryInfo = next.categoryInfo;
    levelIndex = next.levelIndex;
    return true;
}

void GameController::SetNextLevelIndices() {
    ProgressPosition p = ComputeNextLevelIndices(packInfos, levelSaveDatas_, position_.LastLevelCompleted);
    position_ = p;
}

void GameController::GiveCoins(int coins, bool applyMultiplier) {
    coins_ = AddSaturating(coins_, applyMultiplier ? 1LL * coins * config_.coinsMultiplier : coins);
}

void GameController::GrantReward(int coins) {
    coins_ = AddSaturating(coins_, coins);
    rewardsBeforeRestore_ = AddSaturating(rewardsBeforeRestore_, coins);
}

void GameController::RewardDailyBonus() {
    int before = coins_;
    GrantReward(amounts_.dailyRew);
    QueuePopup(kDailyRewardPopup, {amounts_.dailyRew, before, coins_});
    sendEvent("drw", std::to_string(amounts_.dailyRew));
}

void GameController::getLvlIndex(int pckindx, int catindx, int lvlindx) {
    for (int i = 0; i <= pckindx && i < static_cast<int>(packInfos.size()); ++i) {
        auto& cats = packInfos[i].categoryInfos;
        int lastCat = i == pckindx ? catindx : static_cast<int>(cats.size()) - 1;
        for (int j = 0; j <= lastCat && j < static_cast<int>(cats.size()); ++j) {
            auto& levels = cats[j].LevelDatas;
            int end = (i == pckindx && j == catindx) ? lvlindx : static_cast<int>(levels.size());
            for (int k = 0; k < end && k < static_cast<int>(levels.size()); ++k) {
                // A fresh completed state, written into an existing one in place: the level
                // being played holds it and must keep saving into the table's entry.
                LevelSaveData fresh(levels[k]);
                fresh.completed = true;
                if (auto existing = levelSaveDatas_.Get(levels[k].Id()))
                    *existing = std::move(fresh);
                else
                    levelSaveDatas_.Set(levels[k].Id(),
                                       std::make_shared<LevelSaveData>(std::move(fresh)));
            }
        }
    }
}

ProgressPosition GameController::AllDonePosition() const {
    ProgressPosition p;
    p.LastLevelCompleted = true;
    if (packInfos.empty() || packInfos.back().categoryInfos.empty()) return p;
    p.NextPackIndex = static_cast<int>(packInfos.size()) - 1;
    p.NextCategoryIndex = static_cast<int>(packInfos.back().categoryInfos.size()) - 1;
    p.NextLevelIndex = static_cast<int>(packInfos.back().categoryInfos.back().LevelDatas.size());
    return p;
}

void GameController::RestoreProgress(int pack, int category, int level, int coins) {
    const ProgressPosition allDone = AllDonePosition();
    getLvlIndex(pack, category, level);
    position_.NextPackIndex = pack;
    position_.NextCategoryIndex = category;
    position_.NextLevelIndex = level;
    if (pack == allDone.NextPackIndex && category == allDone.NextCategoryIndex && level == allDone.NextLevelIndex)
        position_.LastLevelCompleted = true;
    if (coins != 0) {
        coins_ = AddSaturating(coins, rewardsBeforeRestore_);
        rewardsBeforeRestore_ = 0;
    }
    if (coinCounter) coinCounter->SetCoinsText(coins_);
    if (uiController) uiController->UpdateUI();
    RequestSave();
}

namespace {
Unlocking UnlockingOf(const GameController& gc) {
    return Unlocking{gc.Position(),
                     gc.DebugDisableLocking()};
}
}  // namespace

bool GameController::IsPackLocked(int pack) const { return UnlockingOf(*this).IsPackLocked(pack); }
bool GameController::IsPackCompleted(int pack) const {
    return UnlockingOf(*this).IsPackCompleted(pack);
}
bool GameController::IsCategoryLocked(int pack, int category) const {
    return UnlockingOf(*this).IsCategoryLocked(pack, category);
}
// Answers from the next-level position, whereas IsCategoryCompleted looks at the saved level
// states.
bool GameController::IsCategoryCompletedAt(int pack, int category) const {
    return UnlockingOf(*this).IsCategoryCompleted(pack, category);
}
bool GameController::IsLevelLocked(int pack, int category, int level) const {
    return UnlockingOf(*this).IsLevelLocked(pack, category, level);
}

}  // namespace brenvik
