#pragma once
// The single game-logic component: the catalogue and dictionary, the level being played and
// every level's state, judging words, hints, completion and progression, and its record in
// the save file. Its operations are split over game_controller_*.cpp by concern.
//
// Set-up: add it to an inactive object, set the configured fields (Configure, assetRoots,
// view pointers), then activate the object; Awake runs the creation sequence. The save
// manager must exist in the scene before that. Views left null are skipped. Runs on the main
// thread only.
#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/active_level.h"
#include "platform/asset_paths.h"
#include "core/dictionary.h"
#include "core/game_config.h"
#include "core/game_views.h"
#include "core/level_save_table.h"
#include "core/pack_info.h"
#include "core/progression.h"
#include "core/saveable.h"
#include "core/word_judging.h"
#include "platform/singleton_component.h"

namespace brenvik {

class GameObject;

class GameController : public SingletonComponent<GameController>, public ISaveable {
public:
    GameController() = default;

    // ---- Configuration (set before the object becomes active) ----
    // The views and services below are wiring, set once by whoever builds the scene; the
    // controller only calls them. Everything it decides is private state further down.
    void Configure(const GameConfig& config);

    IWordBoardGrid* wordBoardGrid = nullptr;
    IWordBoardList* wordBoardList = nullptr;
    ILetterWheel* letterWheel = nullptr;
    ISelectedLetters* selectedLetters = nullptr;
    IExtraWords* extraWords = nullptr;
    ICoinCounter* coinCounter = nullptr;
    ISoundPlayer* soundPlayer = nullptr;
    IAdManager* adManager = nullptr;
    IPopupOpener* popupManager = nullptr;
    IScreenManager* screenManager = nullptr;
    IUIController* uiController = nullptr;
    IMessagePopup* messagePopup = nullptr;
    IShareStep* shareStep = nullptr;
    IEventSender* eventSender = nullptr;
    IConnectivityCheck* connectivityCheck = nullptr;

    GameObject* MeaningButton = nullptr;
    GameObject* HelpButton = nullptr;
    GameObject* MeaningScrollPanel = nullptr;
    GameObject* ExtraWordSizeImg = nullptr;

    // The configured values (config/game.json); Configure replaces them as one set.
    const GameConfig& Config() const { return config_; }
    bool DebugDisableLocking() const { return config_.debugDisableLocking; }

    // Where catalogue.json, the level files and the dictionary files are looked up. When empty,
    // packInfos/specialpackInfos/ExtraWordFileArr are used as set, with level texts read from
    // nowhere (tests may fill LevelDatas themselves).
    AssetRoots assetRoots;
    // Where the start-up check keeps its verdicts on the level files between starts (in the
    // cache folder); empty: every start reads and checks every level file.
    std::filesystem::path levelCheckRecord;
    // Folder of the legacy save file; empty: the save manager's data folder.
    std::filesystem::path dataFolder;
    // Seed of the multi-letter hint's random choice; 0 draws one from the system.
    unsigned randomSeed = 0;

    std::vector<PackInfo> packInfos;
    std::vector<PackInfo> specialpackInfos;
    std::vector<ExtraFileArr> ExtraWordFileArr;
    const std::vector<PackInfo>& PackInfos() const { return packInfos; }
    const std::vector<PackInfo>& Special_PackInfos() const { return specialpackInfos; }

    // ---- Run-time state ----
    // Read here; changed only through the operations below, which update what shows the value
    // and ask for a save where it is kept in the save file.
    int Coins() const { return coins_; }
    int GamePoints() const { return gamePoints_; }
    int NumLevelsTillAdShows() const { return numLevelsTillAdShows_; }
    // The next level to play (where the play button leads and the cloud copy records).
    const ProgressPosition& Position() const { return position_; }
    int NextPackIndex() const { return position_.NextPackIndex; }
    int NextCategoryIndex() const { return position_.NextCategoryIndex; }
    int NextLevelIndex() const { return position_.NextLevelIndex; }
    bool LastLevelCompleted() const { return position_.LastLevelCompleted; }
    bool PlayerSelectingHint() const { return playerSelectingHint_; }
    // The level on the board, or null before the first start.
    const std::shared_ptr<ActiveLevel>& CurrentActiveLevel() const { return currentActiveLevel_; }
    const LevelSaveTable& levelSaveDatas() const { return levelSaveDatas_; }
    const std::array<std::string, 5>& SharePopupHeadings() const { return sharePopupHeadings_; }
    // Analytics events raised since the last TakeEvents, oldest first (also handed to
    // eventSender as they happen).
    const std::vector<std::pair<std::string, std::string>>& eventOutbox() const { return eventOutbox_; }
    std::vector<std::pair<std::string, std::string>> TakeEvents();

    // Sets the coin balance as it stands (a balance from outside, or a test's starting
    // balance): the coin counter shows it and a save is asked for. Rewards go through GiveCoins
    // or GrantReward instead.
    void SetCoins(int coins);
    // Sets the level points as they stand; a save is asked for.
    void SetGamePoints(int points);
    // Sets the levels to play before a level start tries an interstitial; a save is asked for.
    void SetLevelsTillAd(int levels);
    // Moves the next level to play to position as it stands, without completing any level
    // (RestoreProgress does that); a save is asked for.
    void SetPosition(const ProgressPosition& position);
    // Keeps a level's state under id (a daily or special-pack level started outside the
    // catalogue), so that the next save writes it with the others; it asks for no save itself,
    // as the fresh state holds nothing worth a write yet.
    void KeepLevelSave(const std::string& id, std::shared_ptr<LevelSaveData> state);

    // ---- Class-wide values ----
    // Prices and rewards; the server's game parameters replace them as one set.
    struct Amounts {
        int coinCostPerHint = 50;
        int coinCostPerTargetHint = 75;
        int coinCostPerMultiHint = 100;
        int adFreq = 180;  // seconds between the timer's interstitials
        int coinsToReward = 0;  // a watched ad; 0: the button's own amount
        int oneTimeRew = 0;  // the welcome gift
        int dailyRew = 0;  // the day's bonus
        bool operator==(const Amounts&) const = default;
    };
    static const Amounts& amounts() { return amounts_; }
    static void SetAmounts(const Amounts& amounts) { amounts_ = amounts; }
    static int CoinCostPerHint() { return amounts_.coinCostPerHint; }
    static int CoinCostPerTargetHint() { return amounts_.coinCostPerTargetHint; }
    static int CoinCostPerMultiHint() { return amounts_.coinCostPerMultiHint; }
    // A special-pack level (speciaLBool) or a daily puzzle (puzzleBool) is being played.
    static bool speciaLBool() { return speciaLBool_; }
    static bool puzzleBool() { return puzzleBool_; }
    // True once after a level completed its category: the caller shows the category list.
    static bool catNewStart() { return catNewStart_; }
    static bool TakeCatNewStart();
    static bool isLoggedIn() { return isLoggedIn_; }
    static void SetLoggedIn(bool loggedIn) { isLoggedIn_ = loggedIn; }
    // Words of the regular levels found so far with their meanings, and those of the daily
    // or special level in play.
    static const std::vector<ExtWordData>& wordAndMeaningArr() { return wordAndMeaningArr_; }
    static const std::vector<ExtWordData>& dailyPuzzleArr() { return dailyPuzzleArr_; }
    // Back to the initial values (a fresh process); for tests that build several games.
    static void ResetClassWideValues();

    // ---- Catalogue (game_controller_startup.cpp) ----
    void CreateCategoryLevelDatas();
    LevelData* GetLevelData(int packIndex, int categoryIndex, int levelIndex);
    std::shared_ptr<LevelSaveData> GetLevelSaveData(const std::string& levelId) const;
    Dictionary& dictionary() { return dictionary_; }

    // ---- Level start ----
    void StartLevel(int packIndex, int categoryIndex, int levelIndex);
    void StartLevel(PackInfo& packInfo, CategoryInfo& categoryInfo, int levelIndex);
    void StartLevel(PackInfo& packInfo, CategoryInfo& categoryInfo, LevelData& levelData);
    void StartLevel(std::shared_ptr<ActiveLevel> level, bool isSpecOrDaily, bool special,
                    bool puzzle, int splLvlNum);
    void launchInterstitialAd();
    void showHelpButton();
    void hideHelpButton();
    // Records the event and hands it to eventSender.
    void sendEvent(const std::string& eventName, const std::string& eventValue);
    // The event value of the level being played ("SP..", "D" or regularStr).
    std::string CurrentEventValue() const;
    // "SP" + the special pack's name + "L" + levelNumber.
    std::string SpecialEventValue(int levelNumber) const;
    // A daily puzzle or special-pack level is being played.
    bool IsSpecOrDaily() const;

    // ---- Words (game_controller_judging.cpp) ----
    void OnWordSelected(const std::string& word);
    void OnSelectedLettersUpdated(const std::string& letters);
    RevealOutcome FoundWord(ActiveLevel& level, const WordData& levelWordData);
    void FoundExtraWord(ActiveLevel& level, const std::string& word);
    void ShowWordOnBoard(ActiveLevel& level, const WordData& levelWordData);
    void ShowWordsOnBoard(ActiveLevel& level, const std::vector<const WordData*>& words);
    bool IsBoardComplete(ActiveLevel& level);
    void CreateWordAndMeaningDatas();
    // The dictionary entry of a word, or nullptr.
    std::optional<ExtWordData> FindDictionaryEntry(const std::string& word);
    // What the last OnWordSelected decided and changed (for the driver and tests).
    const WordJudgement& lastJudgement() const { return lastJudgement_; }
    const RevealOutcome& lastReveal() const { return lastReveal_; }

    // ---- Hints (game_controller_hints.cpp) ----
    void ShowHint();
    void ShowMultiHint();
    void TogglePlayerSelectingHint();
    void EndPlayerSelectingHint();
    void OnWordGridCellClicked(int row, int col);
    void ShowHint(ActiveLevel& level);
    void ShowMultiHint(ActiveLevel& level, int numberOfHints);
    void ShowMultiHintForGrid(ActiveLevel& level, int numberOfHints);
    int GetHintIndex(ActiveLevel& level, const WordData& levelWordData);
    void ShowLetterForHint(ActiveLevel& level, const WordData& levelWordData, int letterIndex);
    void ShowLetterForTargetHint(const WordData& wordData, int letterIndex);

    // ---- Completion and progression (game_controller_completion.cpp) ----
    void CompleteLevel(std::shared_ptr<ActiveLevel> level);
    void Complete_DailyOrSpecial();
    int CalculateGamePointsAwardedForLevel(ActiveLevel& level);
    bool IsCategoryCompleted(CategoryInfo& categoryInfo);
    bool IsLastLevel(const LevelData& levelData) const;
    void OnLevelCompletePopupClosed(std::optional<LevelCompleteChoice> choice);
    void OnDailyOrSpecial_CompletePopupClosed();
    void PlayNextLevel(ActiveLevel& level);
    bool GetNextLevel(ActiveLevel& level, PackInfo*& packInfo, CategoryInfo*& categoryInfo,
                      int& levelIndex);
    void SetNextLevelIndices();
    void GiveCoins(int coins, bool applyMultiplier);
    // A reward paid in this run (the day's bonus, the welcome gift, a watched ad): added to the
    // coins and remembered, so that a cloud restore arriving later keeps it.
    void GrantReward(int coins);
    void RewardDailyBonus();
    // For a card that comes by itself: after whatever modal card is up (IPopupOpener::Queue).
    template <class P, class A>
    void QueuePopup(PopupKey<P, A> key, std::type_identity_t<P> payload = {},
                    std::type_identity_t<PopupAnswered<A>> answered = {}) {
        if (popupManager) popupManager->Queue(key, std::move(payload), std::move(answered));
    }
    void getLvlIndex(int pckindx, int catindx, int lvlindx);
    // The position of "every level done": one past the last level of the last category.
    ProgressPosition AllDonePosition() const;
    // Takes a position (and, unless coins is 0, a coin balance) from outside, as the cloud copy
    // brings them: every level before the position is completed, the rewards paid in this run
    // before the first such restore come on top of the coins, what shows them is updated and a
    // save is asked for. A position one past the last level restores as every level done.
    void RestoreProgress(int pack, int category, int level, int coins);
    // Locking as the level lists show it.
    bool IsPackLocked(int pack) const;
    bool IsPackCompleted(int pack) const;
    bool IsCategoryLocked(int pack, int category) const;
    bool IsCategoryCompletedAt(int pack, int category) const;
    bool IsLevelLocked(int pack, int category, int level) const;

    // ---- Share step (game_controller_sharing.cpp) ----
    void showSharePopup(std::shared_ptr<ActiveLevel> level, bool isHelp);
    void showDailyPopupShare(std::shared_ptr<ActiveLevel> level, bool isHelp);
    // Closes the step; completes the current level when the step was opened by its board
    // becoming complete (not by the help button).
    void dismissSharePopup();
    // The step was shared: completes the level as dismissing does, then sends "Share" (or
    // "Help" when the step did not complete a board) with the level's event value.
    void shareStepShared();
    // The help button: opens the step for the level in play, which it never completes.
    void sharePopupHelp();

    // ---- Meanings ----
    // Appends to the list in use (dailyPuzzleArr while a daily or special level is played).
    static void listToshow(const std::string& word, const std::string& meaning);
    void showMeaningPanel();
    // The list the meaning panel shows now.
    const std::vector<ExtWordData>& MeaningListInUse() const;

    // ---- Saving (game_controller_saving.cpp) ----
    std::string SaveId() const override { return config_.saveFileName; }
    Json Save() override;
    bool LoadSave();
    // Applies a saved object; false (with a log line per problem) when a value in it could not
    // be read: a wrong type, a level state without an id. Every sound value is kept.
    bool ParseSaveData(const Json& json);
    // Progress changed: asks the save manager for a (debounced) write.
    void RequestSave();

    // ---- Component hooks ----
    void Update() override;
    void OnApplicationPause(bool paused) override;

protected:
    void OnAwake() override;
    void OnDestroyed() override;

private:
    IWordBoard* BoardFor(ActiveLevel& level) const;
    void OpenShareStepIfComplete(ActiveLevel& level);
    void OpenShareStep(std::shared_ptr<ActiveLevel> level, bool isHelp, bool daily);
    void ScheduleCloudSave();
    void FinishPendingShareStep();
    void SetActive(GameObject* object, bool active);
    void PlaySound(const std::string& name);
    template <class P, class A>
    void ShowPopup(PopupKey<P, A> key, std::type_identity_t<P> payload = {},
                   std::type_identity_t<PopupAnswered<A>> answered = {}) {
        if (popupManager) popupManager->Show(key, std::move(payload), std::move(answered));
    }

    std::filesystem::path LegacySavePath() const;

    GameConfig config_;

    static Amounts amounts_;
    static bool speciaLBool_, puzzleBool_;
    static int specialLvlNumforEvent_;
    static bool catNewStart_;
    static bool isLoggedIn_;
    static std::vector<ExtWordData> wordAndMeaningArr_;
    static std::vector<ExtWordData> dailyPuzzleArr_;

    int coins_ = 0;
    int gamePoints_ = 0;
    int numLevelsTillAdShows_ = 0;
    ProgressPosition position_;
    bool playerSelectingHint_ = false;
    std::shared_ptr<ActiveLevel> currentActiveLevel_;
    std::shared_ptr<ActiveLevel> curActLevel_;  // the level the open share step is for
    LevelSaveTable levelSaveDatas_;
    std::string regularStr_;
    std::string spPackStr_;
    std::array<std::string, 5> sharePopupHeadings_;
    std::vector<std::pair<std::string, std::string>> eventOutbox_;

    Dictionary dictionary_;
    std::mt19937 rng_;
    WordJudgement lastJudgement_;
    RevealOutcome lastReveal_;
    int rewardsBeforeRestore_ = 0;  // GrantReward's coins not yet under a restored balance
    TaskId interstitialTimer_ = 0;
    TaskId tooShortTimer_ = 0;
    bool shareDismissPending_ = false;
    bool shareOpenedByCompletion_ = false;  // the open share step came from a complete board
    int completionCardsDue_ = 0;  // completion cards scheduled, not yet shown
    bool isPrimary_ = false;  // ran the creation sequence as the registered instance
};

}  // namespace brenvik
