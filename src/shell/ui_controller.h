#pragma once
// UIController: the menu side of the game. It fills the main screen (play button caption,
// game points), rebuilds the pack list and the level list from pooled items, fades the top
// bar's back button and captions as screens switch, fades the full-screen background, shows
// the hint prices and the target-hint highlight, and starts levels from the menus. One per
// scene, reached through Instance(); the game controller reaches it as its IUIController.
//
// Locking follows the progress position of the game controller: a pack after the next pack
// is locked; a level is locked when its pack and its category are both at or after the next
// ones and its index is after the next level's (three separate comparisons); nothing is
// locked while debugDisableLocking is set.
//
// Online and advertising modules hook in through the events and handlers below rather than
// by editing this class.
#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/game_views.h"
#include "core/pack_info.h"
#include "online/online_hooks.h"
#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/singleton_component.h"
#include "playfield/object_pool.h"

namespace brenvik {

class Image;
class LevelItemUI;
class PackItemUI;
class Text;
class Texture;
class UIAnimation;

class UIController : public SingletonComponent<UIController>, public IUIController {
  public:
    // ---- Configuration (scene wiring) ----
    Text* gamePointsText = nullptr;
    GameObject* playButton = nullptr;
    Text* playButtonText = nullptr;
    Image* backgroundImage = nullptr;
    // Pictures are asset paths ("images/sunrise.png"); empty: the theme's plain colour.
    std::string mainBackgroundSprite;
    std::string dpBackgroundSprite;
    float backgroundFadeDuration = 0.35f;
    ObjectPool::Prefab packItemUIPrefab;
    ObjectPool::Prefab categoryItemUI;
    ObjectPool::Prefab levelItemUIPrefab;
    GameObject* packListContainer = nullptr;
    GameObject* levelListContainer = nullptr;
    Text* coinsPerHintText = nullptr;
    Text* coinsPerMultiHintText = nullptr;
    Text* coinsPerTargetHintText = nullptr;
    Color hintSelectIconNormalColor = Color::White();
    Color hintSelectIconActiveColor = Color::White();
    Image* hintSelectIcon = nullptr;
    GameObject* hintSelectOverlay = nullptr;
    GameObject* topBarBackButton = nullptr;
    Text* topBarPackText = nullptr;
    Text* topBarCategoryText = nullptr;
    Text* topBarLevelText = nullptr;
    float topBarAnimDuration = 0.35f;
    GameObject* gameplayAccountMsgPopup = nullptr;
    // Shown in the level list when the shown category has no levels.
    GameObject* emptyLevelListText = nullptr;
    // Heading of the level screen (the category's name).
    Text* levelListHeading = nullptr;

    // ---- Run-time state ----
    ObjectPool packItemUIPool;
    ObjectPool categoryItemUIPool;
    ObjectPool levelItemUIPool;
    PackInfo* selectedPackInfo = nullptr;
    CategoryInfo* selectedCategoryInfo = nullptr;
    Image* backgroundCopy = nullptr;
    // A daily puzzle or special-pack level is being played: the process-wide flag the online
    // module sets as it starts one (OnlineHooks::isSpecOrDaily).
    static bool& isSpecOrDailyLevel() { return OnlineHooks::isSpecOrDaily; }
    static void ResetClassWideValues() { isSpecOrDailyLevel() = false; }

    // ---- Hooks for the online and advertising modules ----
    // Raised once by the start-up sequence (connectivity check, daily puzzle, sign-in, the
    // push-message launch check belong there).
    Event<> OnStartUp;
    // Raised before "specialpacks" is shown (refresh the special-pack list).
    Event<> OnSpecialPacksShowing;
    // Name of the selected special pack (for analytics values).
    std::string selectedSpecialPackName;
    std::function<bool()> loggedIn;
    std::function<void()> saveGameHandler;
    std::function<void(const std::string&)> specialPackLevelsHandler;

    // ---- IUIController ----
    void OnNewLevelStarted() override;
    void UpdatePlayerSelectingHint() override;
    void UpdateUI() override;
    bool isSpecOrDaily() const override { return isSpecOrDailyLevel(); }
    std::string spPckName() const override { return selectedSpecialPackName; }
    bool isLoggedIn() const override { return loggedIn && loggedIn(); }
    void saveGame() override {
        if (saveGameHandler) saveGameHandler();
    }
    void specialPacks_fileProcess(const std::string& packName) override {
        if (specialPackLevelsHandler) specialPackLevelsHandler(packName);
    }

    // ---- Operations ----
    void updateHintsText();
    void OnMainScreenPlayClicked();
    void OnCategorySelected(PackInfo* packInfo, int categoryIndex);
    void OnLevelSelected(int index, const std::any& data);
    LevelData* GetNextLevelData();
    void SetBackground(const std::string& picture);
    // The same with a picture file (a downloaded special pack's); empty: dpBackgroundSprite.
    void SetBackgroundFile(const std::filesystem::path& file);
    void OnScreenShowing(const std::string& screenId);
    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);
    void PlayTopBarAnimation(GameObject& target, float from, float to);
    void okBtnGamePlayMsgPopup();
    void UpdatePackListItems();
    void UpdateLevelListItems();

    // The items shown now, in list order (for the driver and tests).
    std::vector<PackItemUI*> PackItems() const;
    // Builds the pack list now if it changed since it was last built (it is otherwise built
    // when the pack screen shows).
    void BuildPackListIfStale();
    std::vector<LevelItemUI*> LevelItems() const;
    // Whether a top bar part is shown (not faded out).
    static bool Shown(const GameObject* part);

    void Start() override;

  private:
    bool packListStale_ = true;
    Sequence setHintTextInfo();
    void FadeInBackground(std::shared_ptr<Texture> texture);
    // Game points and the three hint prices, now.
    void ShowPrices();
    void EnsurePools();
    TaskId hintTask_ = 0;
    bool poolsMade_ = false;
};

}  // namespace brenvik
