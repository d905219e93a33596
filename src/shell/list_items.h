#pragma once
// The items of the pack list and the level list. PackItemUI is one pack with its categories
// nested under it, CategoryItemUI one category, LevelItemUI one level with a preview of its
// letters. Items come from object pools (see UIController) and are filled by Setup on every
// rebuild; the UI controller decides locked and completed, the items show it (locked greyed
// with a lock, completed with a check), tint themselves with the pack colour and report clicks.
//
// Items are named for the driver and tests: "Category_P_C" (pack and category indices) and
// "Level_I" (index in the shown category), both on the object holding the button.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/pack_info.h"
#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class Button;
class Graphic;
class LevelPreviewText;
class ObjectPool;
class Text;

// Base of the clickable items: its button calls OnListItemClicked(Index, Data).
class ClickableListItem : public Component {
  public:
    Button* uiButton = nullptr;
    int Index = 0;
    std::any Data;
    std::function<void(int index, const std::any& data)> OnListItemClicked;

    // The item's own button (looked up on first use).
    Button* UIButton();
    void OnButtonClicked();
    void Awake() override;

  private:
    bool hooked_ = false;
};

class CategoryItemUI : public ClickableListItem {
  public:
    Text* categoryNameText = nullptr;
    Text* numberOfLevelsText = nullptr;
    GameObject* playIcon = nullptr;
    GameObject* lockedIcon = nullptr;
    GameObject* completedIcon = nullptr;
    std::vector<Graphic*> coloredGraphics;
    // Greyed over the item while it is locked.
    GameObject* lockedShade = nullptr;

    static constexpr const char* kNoLevelsText = "THERE ARE NO LEVELS IN THIS CATEGORY!";

    void Setup(const PackInfo& packInfo, const CategoryInfo& categoryInfo, bool isCategoryLocked,
               bool isCategoryCompleted);
    bool locked() const { return locked_; }
    bool completed() const { return completed_; }
    // Builds the item template under parent.
    static GameObject& Build(GameObject& parent);

  private:
    bool locked_ = false;
    bool completed_ = false;
};

class PackItemUI : public Component {
  public:
    Text* displayNameText = nullptr;
    GameObject* categoryListContainer = nullptr;
    // Marks on the header, so a locked or finished pack is told by a shape, not by colour.
    GameObject* lockedIcon = nullptr;
    GameObject* completedIcon = nullptr;
    std::vector<Graphic*> coloredGraphics;
    std::function<void(PackInfo* packInfo, int categoryIndex)> OnCategorySelected;
    int packIndex = 0;  // set by the UI controller before Setup

    // Fills the pack and takes one category item per category from categoryItemPool.
    void Setup(PackInfo& packInfo, ObjectPool& categoryItemPool, bool isPackLocked, bool isPackCompleted);
    void OnCategoryListItemClicked(int categoryIndex, const std::any& data);

    PackInfo* pack() const { return pack_; }
    bool locked() const { return locked_; }
    bool completed() const { return completed_; }
    // The category items of the last Setup, in order.
    const std::vector<CategoryItemUI*>& categoryItems() const { return categories_; }

    static GameObject& Build(GameObject& parent);

    static constexpr float kHeaderHeight = 120;
    static constexpr float kCategoryHeight = 150;
    static constexpr float kSpacing = 14;

  private:
    PackInfo* pack_ = nullptr;
    bool locked_ = false;
    bool completed_ = false;
    std::vector<CategoryItemUI*> categories_;
};

struct LevelPreviewSetting {
    int letterCount = 0;
    float radius = 65;
    int fontSize = 55;
    float yPos = 0;
};

class LevelItemUI : public ClickableListItem {
  public:
    Text* displayNameText = nullptr;
    GameObject* lockedIndicator = nullptr;
    GameObject* completedIndicator = nullptr;
    // The level to play next: a play badge besides the pulse (still with reduced motion).
    GameObject* currentIndicator = nullptr;
    LevelPreviewText* levelPreview = nullptr;
    std::vector<LevelPreviewSetting> letterPreviewSettings;
    std::string currentLevelAnimationId = "current_level";
    std::vector<Graphic*> coloredGraphics;
    bool initialized = false;
    float defaultYPos = 0;

    static constexpr float kDefaultRadius = 65;
    static constexpr int kDefaultFontSize = 55;

    void Setup(LevelData& levelData, Color packColor, bool isLocked, bool isCompleted);
    bool locked() const { return locked_; }
    bool completed() const { return completed_; }
    // The level's letters shown by the preview, as the level has them ("" while locked).
    std::string PreviewLetters() const;

    static GameObject& Build(GameObject& parent);

  private:
    bool locked_ = false;
    bool completed_ = false;
};

}  // namespace brenvik
