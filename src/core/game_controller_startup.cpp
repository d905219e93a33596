// Creation, the catalogue, level starts, the interstitial schedule and app-life events.
#include <algorithm>

#include "core/catalogue.h"
#include "core/coins.h"
#include "core/game_controller.h"
#include "core/save_manager.h"
#include "platform/modal_queue.h"
#include "platform/app_paths.h"
#include "platform/bounded_list.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace brenvik {

GameController::Amounts GameController::amounts_;
bool GameController::speciaLBool_ = false;
bool GameController::puzzleBool_ = false;
int GameController::specialLvlNumforEvent_ = 0;
bool GameController::catNewStart_ = false;
bool GameController::isLoggedIn_ = false;
std::vector<ExtWordData> GameController::wordAndMeaningArr_;
std::vector<ExtWordData> GameController::dailyPuzzleArr_;

void GameController::ResetClassWideValues() {
    amounts_ = Amounts{};
    speciaLBool_ = puzzleBool_ = false;
    specialLvlNumforEvent_ = 0;
    catNewStart_ = false;
    isLoggedIn_ = false;
    wordAndMeaningArr_.clear();
    dailyPuzzleArr_.clear();
    LevelSaveData::foundWordsCountCheck = 0;
}

void GameController::Configure(const GameConfig& config) {
    config_ = config;
}

void GameController::OnAwake() {
    if (Instance() != this) return;  // another instance is already the game controller
    isPrimary_ = true;
    isLoggedIn_ = false;
    rng_.seed(randomSeed ? randomSeed : std::random_device{}());

    if (connectivityCheck) connectivityCheck->StartConnectivityCheck();

    wordAndMeaningArr_.clear();
    dailyPuzzleArr_.clear();

    if (SaveManager* sm = SaveManager::Instance()) sm->Register(this);
    // Between a completion and its card (half a second) no card that comes by itself opens.
    if (ModalQueue* queue = ModalQueue::Get()) queue->AddBusyCheck([this] { return completionCardsDue_ > 0; });

    if (wordBoardGrid) wordBoardGrid->Initialize();
    if (wordBoardList) wordBoardList->Initialize();
    if (letterWheel) letterWheel->Initialize();

    if (!assetRoots.empty()) {
        if (auto config = LoadCatalogueConfig(assetRoots)) {
            packInfos = std::move(config->packInfos);
            specialpackInfos = std::move(config->specialpackInfos);
            ExtraWordFileArr = std::move(config->ExtraWordFileArr);
        }
    }
    CreateCategoryLevelDatas();
    CreateWordAndMeaningDatas();

    if (!LoadSave()) coins_ = ClampTotal(config_.coinsToStart);
    if (coinCounter) coinCounter->SetCoinsText(coins_);
    SetNextLevelIndices();

    sharePopupHeadings_ = {
        "Want to challenge someone to guess the bonus word? Share the image below.",
        "Know a smarty-pants you want to stump? Share the image below.",
        "Everyone knows a know-it-all, but can the know-it-all guess the word?",
        "Challenge your friends and family to guess the bonus word with the image below.",
        "Had a hard time solving this one? Share the pain with the image below.",
    };
}

void GameController::CreateCategoryLevelDatas() {
    std::optional<LevelCheckCache> checks;
    if (!levelCheckRecord.empty() && !assetRoots.empty())
        checks.emplace(levelCheckRecord, assetRoots, AppPaths::AppVersion());
    brenvik::CreateCategoryLevelDatas(
        packInfos,
        std::make_shared<const LevelFileReader>(
            [roots = assetRoots](const std::string& path) { return ReadAsset(roots, path); }),
        checks ? &*checks : nullptr);
}

// Without asset roots the dictionary is built from ExtraWordFileArr as it stands.
void GameController::CreateWordAndMeaningDatas() {
    if (!assetRoots.empty()) brenvik::CreateWordAndMeaningDatas(ExtraWordFileArr, assetRoots);
    dictionary_.Build(ExtraWordFileArr);
}

LevelData* GameController::GetLevelData(int packIndex, int categoryIndex, int levelIndex) {
    return brenvik::GetLevelData(packInfos, packIndex, categoryIndex, levelIndex);
}

std::shared_ptr<LevelSaveData> GameController::GetLevelSaveData(const std::string& levelId) const {
    return levelSaveDatas_.Get(levelId);
}

void GameController::StartLevel(int packIndex, int categoryIndex, int levelIndex) {
    if (packIndex < 0 || static_cast<size_t>(packIndex) >= packInfos.size()) return;
    PackInfo& pack = packInfos[packIndex];
    if (categoryIndex < 0 || static_cast<size_t>(categoryIndex) >= pack.categoryInfos.size()) return;
    StartLevel(pack, pack.categoryInfos[categoryIndex], levelIndex);
    // Only this overload sets the button; the others here leave it as it was.
    SetActive(MeaningButton, LevelSaveData::foundWordsCountCheck != 0);
}

void GameController::StartLevel(PackInfo& packInfo, CategoryInfo& categoryInfo, int levelIndex) {
    if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= categoryInfo.LevelDatas.size()) return;
    StartLevel(packInfo, categoryInfo, categoryInfo.LevelDatas[levelIndex]);
}

void GameController::StartLevel(PackInfo& packInfo, CategoryInfo& categoryInfo,
                                LevelData& levelData) {
    if (!levelData.ContentErrors().empty()) {
        // Catalogue levels were checked at start-up; a level from elsewhere is checked here.
        Log::Error((levelData.sourcePath.empty() ? std::string("level") : levelData.sourcePath) +
                   ": cannot be played: " + levelData.ContentErrors().front());
        return;
    }
    auto level = std::make_shared<ActiveLevel>();
    level->packInfo = &packInfo;
    level->categoryInfo = &categoryInfo;
    level->levelData = &levelData;
    level->levelSaveData = GetLevelSaveData(levelData.Id());
    if (!level->levelSaveData) {
        level->levelSaveData = std::make_shared<LevelSaveData>(levelData);
        levelSaveDatas_.Set(levelData.Id(), level->levelSaveData);
    }

    if (numLevelsTillAdShows_ <= 0 && adManager && adManager->ShowInterstitialAd(IAdManager::Moment::LevelStart))
        numLevelsTillAdShows_ = config_.numLevelsTillAd;
    numLevelsTillAdShows_ -= 1;

    StartLevel(std::move(level), false, false, false, 0);
}

void GameController::StartLevel(std::shared_ptr<ActiveLevel> level, bool /*isSpecOrDaily*/,
                                bool special, bool puzzle, int splLvlNum) {
    if (!level || !level->levelData || !level->levelSaveData) return;
    if (!level->levelData->ContentErrors().empty()) {
        Log::Error("level '" + level->levelData->Id() + "' cannot be played: " +
                   level->levelData->ContentErrors().front());
        return;
    }
    if (RebuildMismatchedGrid(*level->levelData, *level->levelSaveData))
        Log::Warning("level '" + level->levelData->Id() + "': the saved grid does not fit the " +
                     std::to_string(level->levelData->BoardRows()) + " x " +
                     std::to_string(level->levelData->BoardCols()) +
                     " board; rebuilt from its found words and hints");
    speciaLBool_ = special;
    puzzleBool_ = puzzle;
    specialLvlNumforEvent_ = splLvlNum;
    regularStr_.clear();
    spPackStr_.clear();
    showHelpButton();
    // A cell chosen for a targeted hint belongs to the level it was asked for.
    EndPlayerSelectingHint();

    if (special) {
        spPackStr_ = SpecialEventValue(splLvlNum);
        sendEvent("level opened", spPackStr_);
    } else if (puzzle) {
        sendEvent("level opened", "D");
    } else {
        // With every level completed there is no next level; the value then names the last
        // level, which is the one a finished player replays from.
        LevelData* next = GetLevelData(position_.NextPackIndex, position_.NextCategoryIndex, position_.NextLevelIndex);
        if (!next && position_.LastLevelCompleted)
            next = GetLevelData(position_.NextPackIndex, position_.NextCategoryIndex, position_.NextLevelIndex - 1);
        regularStr_ = "R" + std::to_string(next ? next->GameLevelNumber : 0);
        sendEvent("level opened", regularStr_);
    }

    currentActiveLevel_ = level;

    if (level->levelData->LevelType() == LevelData::Type::Grid) {
        if (wordBoardGrid) wordBoardGrid->Setup(*level);
        if (wordBoardList) wordBoardList->Clear();
    } else {
        // List levels are shown on the list board; the grid is emptied.
        if (wordBoardGrid) wordBoardGrid->Clear();
        if (wordBoardList) wordBoardList->Setup(*level);
    }
    if (extraWords) extraWords->SetNumExtraWordsFound(level->levelSaveData->extraWords);
    if (letterWheel) letterWheel->Setup(*level);
    if (uiController) uiController->OnNewLevelStarted();

    // One schedule at a time: a new start replaces the previous one.
    if (interstitialTimer_) CancelInvoke(interstitialTimer_);
    interstitialTimer_ = InvokeRepeating([this] { launchInterstitialAd(); }, 1.0,
                                         std::max(1, amounts_.adFreq));
}

// Independent of the level countdown: an ad shown here does not reset NumLevelsTillAdShows.
void GameController::launchInterstitialAd() {
    if (adManager) adManager->ShowInterstitialAd(IAdManager::Moment::Timer);
}

void GameController::showHelpButton() { SetActive(HelpButton, true); }
void GameController::hideHelpButton() { SetActive(HelpButton, false); }

void GameController::sendEvent(const std::string& eventName, const std::string& eventValue) {
    AppendBounded(eventOutbox_, {eventName, eventValue});
    if (eventSender) eventSender->sendEvent(eventName, eventValue);
}

// For a pack name "Sea" and level 4 this gives "SPSeaL4"; without a UI controller the name is
// empty, giving "SPL4".
std::string GameController::SpecialEventValue(int levelNumber) const {
    return "SP" + (uiController ? uiController->spPckName() : std::string()) + "L" +
           std::to_string(levelNumber);
}

std::string GameController::CurrentEventValue() const {
    if (speciaLBool_) return spPackStr_;
    if (puzzleBool_) return "D";
    return regularStr_;
}

bool GameController::IsSpecOrDaily() const {
    return uiController ? uiController->isSpecOrDaily() : (speciaLBool_ || puzzleBool_);
}

// Picks up a share step left pending by a path that does not finish it itself, such as the hint
// overloads that take a level.
void GameController::Update() { FinishPendingShareStep(); }

void GameController::OnApplicationPause(bool paused) {
    sendEvent(paused ? "bg" : "fg", CurrentEventValue());
}

void GameController::OnDestroyed() {
    if (!isPrimary_) return;
    sendEvent("app closed", "");
    if (SaveManager* sm = SaveManager::Instance()) sm->Unregister(this);
}

void GameController::SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void GameController::PlaySound(const std::string& name) {
    if (soundPlayer) soundPlayer->Play(name);
}

}  // namespace brenvik
