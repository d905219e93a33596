#include "shell/ui_controller.h"

#include <set>

#include "core/game_controller.h"
#include "platform/asset_paths.h"
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/screen_picture.h"
#include "platform/text.h"
#include "platform/texture.h"
#include "playfield/theme.h"
#include "playfield/ui_animation.h"
#include "shell/list_items.h"
#include "shell/screen_back_button.h"
#include "shell/screen_manager.h"

namespace brenvik {
namespace {

// Drawn where a picture is missing: the deep violet of the game's theme.

std::shared_ptr<Texture> Picture(const std::string& path) {
    if (path.empty()) return nullptr;
    auto file = AssetPaths::Resolve(path);
    if (!file) {
        static std::set<std::string> told;  // once per picture, not at every screen switch
        if (told.insert(path).second) Log::Warning("background picture " + path + " not found");
        return nullptr;
    }
    return LoadScreenPicture(*file);
}

// The top bar's caption of the level being played; the daily puzzle has no number of its own.
std::string LevelCaption(const LevelData& level) {
    if (GameController::puzzleBool()) return "DAILY PUZZLE";
    return "LEVEL " + std::to_string(level.GameLevelNumber);
}

// The category's own picture wins, then the pack's; with neither, the empty path leads to the
// plain colour.
std::string CategoryPicture(const PackInfo* pack, const CategoryInfo* category) {
    if (category && !category->background.empty()) return category->background;
    return pack ? pack->background : std::string();
}

}  // namespace

// Called from Start and from both list builders, so a list can be asked for before Start has run.
// The work happens once: a prefab assigned after the first call gets no pool. Where a prefab is
// missing its pool stays unmade, which is why the builders test the prefab before they touch the
// pool.
void UIController::EnsurePools() {
    if (poolsMade_) return;
    poolsMade_ = true;
    auto make = [this](ObjectPool::Prefab prefab, const char* container) {
        GameObject& parent = ObjectPool::CreatePoolContainer(gameObject(), container);
        return ObjectPool(std::move(prefab), 1, parent);
    };
    if (packItemUIPrefab) packItemUIPool = make(packItemUIPrefab, "pack_item_pool_container");
    if (categoryItemUI) categoryItemUIPool = make(categoryItemUI, "category_item_pool_container");
    if (levelItemUIPrefab) levelItemUIPool = make(levelItemUIPrefab, "level_item_pool_container");
}

void UIController::Start() {
    EnsurePools();
    GameController* gc = GameController::Instance();
    if (gc && gc->CurrentActiveLevel()) {
        selectedPackInfo = gc->CurrentActiveLevel()->packInfo;
        selectedCategoryInfo = gc->CurrentActiveLevel()->categoryInfo;
    }
    ShowPrices();  // the built-in prices until the refresh
    updateHintsText();
    UpdateUI();
    if (playButton) playButton->SetActive(!(gc && gc->LastLevelCompleted()));
    if (ScreenManager* sm = ScreenManager::Instance()) {
        sm->OnShowingScreen.AddListener([this](const std::string& id) { OnScreenShowing(id); });
        sm->OnSwitchingScreens.AddListener(
            [this](const std::string& from, const std::string& to) { OnSwitchingScreens(from, to); });
        // The home screen may have been shown before we listened.
        if (!sm->CurrentScreenId().empty()) OnScreenShowing(sm->CurrentScreenId());
    }
    OnStartUp.Invoke();
}

// A call during the wait cancels the pending refresh and starts the wait again: calls at 0.0 and
// 0.6 seconds give one refresh, at about 1.6.
void UIController::updateHintsText() {
    if (hintTask_) StopCoroutine(hintTask_);
    hintTask_ = StartCoroutine(setHintTextInfo());
}

void UIController::ShowPrices() {
    GameController* gc = GameController::Instance();
    if (gamePointsText && gc) gamePointsText->text = std::to_string(gc->GamePoints());
    if (coinsPerHintText) coinsPerHintText->text = std::to_string(GameController::CoinCostPerHint());
    if (coinsPerMultiHintText) coinsPerMultiHintText->text = std::to_string(GameController::CoinCostPerMultiHint());
    if (coinsPerTargetHintText)
        coinsPerTargetHintText->text = std::to_string(GameController::CoinCostPerTargetHint());
}

Sequence UIController::setHintTextInfo() {
    // Give the server's prices a moment to arrive first.
    co_await WaitForSeconds{1.0};
    ShowPrices();
    // Zero means that no refresh is pending, so the next updateHintsText does not try to stop a
    // task that has ended.
    hintTask_ = 0;
}

LevelData* UIController::GetNextLevelData() {
    GameController* gc = GameController::Instance();
    if (!gc) return nullptr;
    return gc->GetLevelData(gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex());
}

void UIController::UpdateUI() {
    GameController* gc = GameController::Instance();
    if (gc && !gc->LastLevelCompleted() && playButtonText)
        if (LevelData* next = GetNextLevelData())
            playButtonText->text = "PLAY LEVEL " + std::to_string(next->GameLevelNumber);
    UpdatePackListItems();
    if (!isSpecOrDailyLevel()) UpdateLevelListItems();
}

void UIController::UpdatePackListItems() {
    // Hundreds of rows (megabytes of objects) nobody sees until the pack screen shows: built
    // when it shows, or when asked for (BuildPackListIfStale).
    packListStale_ = true;
    // If the pack screen is already up, no showing event will come to trigger the build, so it is
    // done here.
    ScreenManager* sm = ScreenManager::Instance();
    if (sm && sm->CurrentScreenId() == "pack") BuildPackListIfStale();
}

void UIController::BuildPackListIfStale() {
    if (!packListStale_) return;
    packListStale_ = false;
    EnsurePools();
    GameController* gc = GameController::Instance();
    if (!gc || !packListContainer || !packItemUIPrefab || !categoryItemUI) return;
    packItemUIPool.ReturnAllObjectsToPool();
    categoryItemUIPool.ReturnAllObjectsToPool();
    for (size_t i = 0; i < gc->packInfos.size(); ++i) {
        const int index = static_cast<int>(i);
        GameObject& obj = packItemUIPool.GetObject(*packListContainer);
        obj.SetName("Pack_" + std::to_string(index));
        auto* item = obj.GetComponent<PackItemUI>();
        const bool locked = gc->NextPackIndex() < index && !gc->DebugDisableLocking();
        const bool completed = index < gc->NextPackIndex() ? true : gc->LastLevelCompleted();
        item->packIndex = index;
        item->Setup(gc->packInfos[i], categoryItemUIPool, locked, completed);
        item->OnCategorySelected = [this](PackInfo* pack, int category) { OnCategorySelected(pack, category); };
    }
}

void UIController::UpdateLevelListItems() {
    EnsurePools();
    if (levelItemUIPrefab) levelItemUIPool.ReturnAllObjectsToPool();
    if (emptyLevelListText) emptyLevelListText->SetActive(false);
    GameController* gc = GameController::Instance();
    if (!selectedPackInfo || !selectedCategoryInfo || !gc || !levelListContainer || !levelItemUIPrefab) return;
    if (levelListHeading) levelListHeading->text = selectedCategoryInfo->displayName;
    auto& levels = selectedCategoryInfo->LevelDatas;
    if (emptyLevelListText) emptyLevelListText->SetActive(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i) {
        const int index = static_cast<int>(i);
        LevelData& level = levels[i];
        std::shared_ptr<LevelSaveData> saved = gc->GetLevelSaveData(level.Id());
        GameObject& obj = levelItemUIPool.GetObject(*levelListContainer);
        obj.SetName("Level_" + std::to_string(index));
        auto* item = obj.GetComponent<LevelItemUI>();
        const bool locked = level.PackIndex >= gc->NextPackIndex() && level.CategoryIndex >= gc->NextCategoryIndex() &&
                            gc->NextLevelIndex() < index && !gc->DebugDisableLocking();
        item->Setup(level, selectedPackInfo->color, locked, saved ? saved->completed : false);
        item->Index = index;
        item->OnListItemClicked = [this](int idx, const std::any& data) { OnLevelSelected(idx, data); };
    }
}

void UIController::OnMainScreenPlayClicked() {
    isSpecOrDailyLevel() = false;
    GameController* gc = GameController::Instance();
    if (!gc || !gc->GetLevelData(gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex())) return;
    gc->StartLevel(gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex());
    if (ScreenManager* sm = ScreenManager::Instance()) sm->Show("game");
    if (GameController::TakeCatNewStart())
        if (gc->messagePopup) gc->messagePopup->catCompeltPopUp();
    if (gc->messagePopup) gc->messagePopup->generatePopupforLevel();
}

void UIController::OnCategorySelected(PackInfo* packInfo, int categoryIndex) {
    // The index must lie within the pack's categories: a pack with two accepts 0 and 1. A bad
    // request is logged and leaves the selection and the screen unchanged.
    if (!packInfo || categoryIndex < 0 || categoryIndex >= static_cast<int>(packInfo->categoryInfos.size())) {
        Log::Error("no category " + std::to_string(categoryIndex) + " to open");
        return;
    }
    isSpecOrDailyLevel() = false;
    selectedPackInfo = packInfo;
    // This points at an element inside the pack's categoryInfos, so it is valid only while that
    // element stays in place.
    selectedCategoryInfo = &packInfo->categoryInfos[static_cast<size_t>(categoryIndex)];
    SetBackground(CategoryPicture(selectedPackInfo, selectedCategoryInfo));
    UpdateLevelListItems();
    // Shown last, because OnSwitchingScreens copies the names of the selected pack and category
    // into the top bar.
    if (ScreenManager* sm = ScreenManager::Instance()) sm->Show("level");
}

// The item's data is ignored; the level is found by its index in the category selected now, and an
// index outside it does nothing.
void UIController::OnLevelSelected(int index, const std::any&) {
    GameController* gc = GameController::Instance();
    if (!gc || !selectedPackInfo || !selectedCategoryInfo) return;
    if (index < 0 || index >= static_cast<int>(selectedCategoryInfo->LevelDatas.size())) return;
    gc->StartLevel(*selectedPackInfo, *selectedCategoryInfo, index);
    if (ScreenManager* sm = ScreenManager::Instance()) sm->Show("game");
}

void UIController::OnNewLevelStarted() {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->CurrentActiveLevel()) return;
    ActiveLevel& level = *gc->CurrentActiveLevel();
    selectedPackInfo = level.packInfo;
    selectedCategoryInfo = level.categoryInfo;
    if (topBarLevelText && level.levelData)
        topBarLevelText->text = LevelCaption(*level.levelData);
    if (!isSpecOrDailyLevel()) SetBackground(CategoryPicture(selectedPackInfo, selectedCategoryInfo));
    UpdateUI();
}

void UIController::UpdatePlayerSelectingHint() {
    GameController* gc = GameController::Instance();
    const bool selecting = gc && gc->PlayerSelectingHint();
    if (hintSelectIcon) hintSelectIcon->color = selecting ? hintSelectIconActiveColor : hintSelectIconNormalColor;
    if (hintSelectOverlay) hintSelectOverlay->SetActive(selecting);
}

void UIController::SetBackground(const std::string& picture) { FadeInBackground(Picture(picture)); }

void UIController::SetBackgroundFile(const std::filesystem::path& file) {
    if (file.empty()) return SetBackground(dpBackgroundSprite);  // the daily puzzle's own
    FadeInBackground(std::filesystem::exists(file) ? LoadScreenPicture(file) : nullptr);
}

void UIController::FadeInBackground(std::shared_ptr<Texture> texture) {
    if (!backgroundImage) return;
    // The picture already shown (the next level of a category): nothing to fade, and a fade
    // would redraw the whole screen for its length.
    if (backgroundCopy && backgroundCopy->sprite == texture && backgroundCopy->sprite) return;
    if (!backgroundCopy) {
        // The base keeps its old picture under the copy as it fades in.
        GameObject& copy = scene().CreateObject("BackgroundCopy", &backgroundImage->gameObject());
        copy.transform().StretchToParent();
        backgroundCopy = &copy.AddComponent<Image>();
        backgroundCopy->raycastTarget = false;
        backgroundCopy->preserveAspect = false;
    } else {
        // The base shows what the copy showed so far; the copy fades the new picture in over it.
        backgroundImage->sprite = backgroundCopy->sprite;
        backgroundImage->color = backgroundCopy->sprite ? Color::White() : kTheme.screen.backgroundBottom;
    }
    backgroundCopy->sprite = texture;
    const Color opaque = texture ? Color::White() : kTheme.screen.backgroundBottom;
    auto& fade = UIAnimation::Color(*backgroundCopy, Color{opaque.r, opaque.g, opaque.b, 0}, opaque,
                                    backgroundFadeDuration);
    fade.startOnFirstFrame = true;
    // Once the new picture covers it, the base lets the old one go (a background is megabytes).
    fade.OnAnimationFinished = [this, shown = std::weak_ptr<Texture>(texture)](GameObject&) {
        if (!backgroundImage || !backgroundCopy) return;
        backgroundImage->sprite = shown.lock();
        backgroundImage->color = backgroundCopy->color;
    };
    fade.Play();
}

void UIController::OnScreenShowing(const std::string& screenId) {
    if (screenId == "pack") BuildPackListIfStale();
    ScreenManager* sm = ScreenManager::Instance();
    const std::string home = sm ? sm->HomeScreenId() : "main";
    if (screenId != home && screenId != "pack") return;
    SetBackground(mainBackgroundSprite);
    GameController* gc = GameController::Instance();
    if (gamePointsText && gc) gamePointsText->text = std::to_string(gc->GamePoints());
    if (playButton) playButton->SetActive(!(gc && gc->LastLevelCompleted()));
}

void UIController::PlayTopBarAnimation(GameObject& target, float from, float to) {
    ScreenBackButton::FadePart(target, from, to, topBarAnimDuration);
}

void UIController::OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId) {
    // Leaving the level ends the targeted-hint mode: coming back must not find it armed.
    if (fromScreenId == "game" && toScreenId != "game")
        if (GameController* gc = GameController::Instance()) gc->EndPlayerSelectingHint();
    ScreenManager* sm = ScreenManager::Instance();
    const std::string home = sm ? sm->HomeScreenId() : "main";
    if (topBarBackButton) {
        if (toScreenId == home)
            PlayTopBarAnimation(*topBarBackButton, 1, 0);
        else if (fromScreenId == home)
            PlayTopBarAnimation(*topBarBackButton, 0, 1);
    }
    if (topBarPackText && topBarCategoryText) {
        if (toScreenId == "level") {
            topBarPackText->text = selectedPackInfo ? selectedPackInfo->packName : std::string();
            topBarCategoryText->text = selectedCategoryInfo ? selectedCategoryInfo->displayName : std::string();
            PlayTopBarAnimation(topBarPackText->gameObject(), 0, 1);
            PlayTopBarAnimation(topBarCategoryText->gameObject(), 0, 1);
        } else if (fromScreenId == "level") {
            PlayTopBarAnimation(topBarPackText->gameObject(), 1, 0);
            PlayTopBarAnimation(topBarCategoryText->gameObject(), 1, 0);
        }
    }
    if (topBarLevelText) {
        if (toScreenId == "game") {
            GameController* gc = GameController::Instance();
            if (gc && gc->CurrentActiveLevel() && gc->CurrentActiveLevel()->levelData)
                topBarLevelText->text = LevelCaption(*gc->CurrentActiveLevel()->levelData);
            PlayTopBarAnimation(topBarLevelText->gameObject(), 0, 1);
        } else if (fromScreenId == "game") {
            PlayTopBarAnimation(topBarLevelText->gameObject(), 1, 0);
        }
    }
}

void UIController::okBtnGamePlayMsgPopup() {
    if (gameplayAccountMsgPopup) gameplayAccountMsgPopup->SetActive(false);
}

// Reads the rows as they stand and builds nothing, so a stale list needs BuildPackListIfStale
// first. Inactive children are skipped. The pointers refer to pooled rows, which the next rebuild
// may fill with other packs.
std::vector<PackItemUI*> UIController::PackItems() const {
    std::vector<PackItemUI*> out;
    if (!packListContainer) return out;
    for (GameObject* child : packListContainer->children())
        if (child->activeSelf())
            if (auto* item = child->GetComponent<PackItemUI>()) out.push_back(item);
    return out;
}

// Works like PackItems, but UpdateLevelListItems has no stale state, so no build call is needed
// beforehand.
std::vector<LevelItemUI*> UIController::LevelItems() const {
    std::vector<LevelItemUI*> out;
    if (!levelListContainer) return out;
    for (GameObject* child : levelListContainer->children())
        if (child->activeSelf())
            if (auto* item = child->GetComponent<LevelItemUI>()) out.push_back(item);
    return out;
}

bool UIController::Shown(const GameObject* part) { return ScreenBackButton::Shown(part); }

}  // namespace brenvik
