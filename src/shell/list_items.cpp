#include "shell/list_items.h"

#include <cctype>

#include "core/game_controller.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/level_preview_text.h"
#include "playfield/object_pool.h"
#include "playfield/theme.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_factory.h"
#include "shell/shell_ui.h"

namespace brenvik {
namespace {

constexpr float kItemWidth = 960;
constexpr float kLevelTile = 290;

// Colours the graphics, and the labels on them in white or ink, whichever is readable there.
void Tint(const std::vector<Graphic*>& graphics, Color color, const std::vector<Text*>& labels = {}) {
    for (Graphic* g : graphics)
        if (g) g->color = Color{color.r, color.g, color.b, g->color.a};
    for (Text* t : labels) {
        if (!t) continue;
        const int size = t->resizeTextForBestFit ? t->resizeTextMinSize : t->fontSize;
        t->color = Ui::TextOn(color, static_cast<float>(size)).WithAlpha(t->color.a);
    }
}

bool LockingDisabled() {
    GameController* gc = GameController::Instance();
    return gc && gc->DebugDisableLocking();
}

}  // namespace

// ---- ClickableListItem ----------------------------------------------------------------------

Button* ClickableListItem::UIButton() {
    // Build normally sets the button; otherwise it is looked up once and kept. While none is
    // found, each call looks again.
    if (!uiButton) uiButton = gameObject().GetComponent<Button>();
    return uiButton;
}

void ClickableListItem::Awake() {
    // A second listener would make one tap count twice, so the hook is made once. It is marked as
    // made only when a button was found, which lets a later call try again. Build adds the button
    // before this component, so the lookup works even while uiButton is unset.
    if (hooked_) return;
    if (Button* b = UIButton()) {
        b->onClick.AddListener([this] { OnButtonClicked(); });
        hooked_ = true;
    }
}

void ClickableListItem::OnButtonClicked() {
    // Index and Data are read at the tap, so a reused item reports what it was last given.
    if (OnListItemClicked) OnListItemClicked(Index, Data);
}

// ---- CategoryItemUI -------------------------------------------------------------------------

void CategoryItemUI::Setup(const PackInfo& packInfo, const CategoryInfo& categoryInfo, bool isCategoryLocked,
                           bool isCategoryCompleted) {
    locked_ = isCategoryLocked;
    completed_ = isCategoryCompleted;
    if (categoryNameText) categoryNameText->text = categoryInfo.displayName;
    if (numberOfLevelsText) {
        const auto& levels = categoryInfo.LevelDatas;
        numberOfLevelsText->text = levels.empty() ? std::string(kNoLevelsText)
                                                  : "Levels " + std::to_string(levels.front().GameLevelNumber) +
                                                        " - " + std::to_string(levels.back().GameLevelNumber);
    }
    if (playIcon) playIcon->SetActive(!isCategoryCompleted && !isCategoryLocked);
    if (lockedIcon) lockedIcon->SetActive(isCategoryLocked);
    if (completedIcon) completedIcon->SetActive(isCategoryCompleted);
    if (lockedShade) lockedShade->SetActive(isCategoryLocked);
    if (numberOfLevelsText) numberOfLevelsText->color = isCategoryLocked ? kTheme.list.ink : kTheme.list.inkSoft;
    if (Button* b = UIButton()) b->interactable = !isCategoryLocked;
    Tint(coloredGraphics, packInfo.color);
}

GameObject& CategoryItemUI::Build(GameObject& parent) {
    GameObject& item = Ui::MakeRect(parent, "CategoryItem", {0.5f, 1}, {0, 0},
                                    {kItemWidth - 40, PackItemUI::kCategoryHeight});
    Image& panel = Ui::MakePanel(item, kTheme.list.item, 34);
    auto& button = Ui::AddButton(item);
    button.targetGraphic = &panel;

    GameObject& stripe = Ui::MakeRect(item, "Stripe", {0, 0.5f}, {22, 0}, {18, PackItemUI::kCategoryHeight - 40});
    Image& stripeImage = Ui::MakePanel(stripe, Color::White(), 9);
    stripeImage.raycastTarget = false;

    // The shade greys the panel under the texts, which stay readable on it.
    GameObject& shade = Ui::MakeRect(item, "LockedShade", {0.5f, 0.5f}, {0, 0}, {0, 0});
    shade.transform().StretchToParent();
    Ui::MakePanel(shade, kTheme.list.lockedShade, 34).raycastTarget = false;

    GameObject& name = Ui::MakeRect(item, "Name", {0, 0.5f}, {370, 26}, {640, 70});
    Text& nameText = Ui::MakeText(name, "Text", "", 50, kTheme.list.ink, TextAnchor::MiddleLeft);
    nameText.resizeTextForBestFit = true;
    nameText.resizeTextMinSize = 26;
    nameText.resizeTextMaxSize = 50;
    GameObject& count = Ui::MakeRect(item, "Levels", {0, 0.5f}, {370, -34}, {640, 50});
    Text& countText = Ui::MakeText(count, "Text", "", 34, kTheme.list.inkSoft, TextAnchor::MiddleLeft, false);
    countText.resizeTextForBestFit = true;
    countText.resizeTextMinSize = 18;
    countText.resizeTextMaxSize = 34;

    auto& ui = item.AddComponent<CategoryItemUI>();
    ui.uiButton = &button;
    ui.categoryNameText = &nameText;
    ui.numberOfLevelsText = &countText;
    ui.lockedShade = &shade;
    GameObject& play = ShellUi::MakePlayIcon(item, "PlayIcon", {1, 0.5f}, {-80, 0}, 92, Color::White());
    ui.playIcon = &play;
    ui.lockedIcon = &ShellUi::MakeLockIcon(item, "LockedIcon", {1, 0.5f}, {-80, 0}, 84);
    ui.completedIcon = &ShellUi::MakeCheckIcon(item, "CompletedIcon", {1, 0.5f}, {-80, 0}, 84);
    ui.coloredGraphics = {&stripeImage, play.Find("Disc")->GetComponent<Image>(),
                          play.Find("Disc/Cut")->GetComponent<Image>()};
    return item;
}

// ---- PackItemUI -----------------------------------------------------------------------------

void PackItemUI::Setup(PackInfo& packInfo, ObjectPool& categoryItemPool, bool isPackLocked, bool isPackCompleted) {
    pack_ = &packInfo;
    locked_ = isPackLocked;
    completed_ = isPackCompleted;
    if (lockedIcon) lockedIcon->SetActive(isPackLocked);
    if (completedIcon) completedIcon->SetActive(isPackCompleted && !isPackLocked);
    if (displayNameText) displayNameText->text = packInfo.packName;
    GameController* gc = GameController::Instance();
    const bool unlockedAll = LockingDisabled();
    categories_.clear();
    const int count = static_cast<int>(packInfo.categoryInfos.size());
    for (int i = 0; i < count; ++i) {
        GameObject& obj = categoryItemPool.GetObject(*categoryListContainer);
        auto* item = obj.GetComponent<CategoryItemUI>();
        bool catLocked = false, catCompleted = false;
        if (isPackLocked || isPackCompleted) {
            catLocked = isPackLocked;
            catCompleted = isPackCompleted || !isPackLocked;
        } else {
            // The pack being played: categories before the next one are done, after it locked.
            // (Only this pack's own position counts; a later pack unlocked by the debug
            // switch shows its categories open and not done.)
            const bool current = gc && gc->NextPackIndex() == packIndex;
            catLocked = current && gc->NextCategoryIndex() < i;
            catCompleted = current && i < gc->NextCategoryIndex();
        }
        if (unlockedAll) catLocked = false;
        obj.SetName("Category_" + std::to_string(packIndex) + "_" + std::to_string(i));
        item->Setup(packInfo, packInfo.categoryInfos[static_cast<size_t>(i)], catLocked, catCompleted);
        item->Index = i;
        item->Data = &packInfo;
        item->OnListItemClicked = [this](int index, const std::any& data) { OnCategoryListItemClicked(index, data); };
        categories_.push_back(item);
    }
    transform().sizeDelta.y = kHeaderHeight + count * (kCategoryHeight + kSpacing) + kSpacing;
    Tint(coloredGraphics, packInfo.color, {displayNameText});
}

void PackItemUI::OnCategoryListItemClicked(int categoryIndex, const std::any& data) {
    if (!OnCategorySelected) return;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and the
    // listener is then called with a null pack.
    PackInfo* const* pack = std::any_cast<PackInfo*>(&data);
    OnCategorySelected(pack ? *pack : nullptr, categoryIndex);
}

GameObject& PackItemUI::Build(GameObject& parent) {
    GameObject& item = Ui::MakeRect(parent, "PackItem", {0.5f, 1}, {0, 0}, {kItemWidth, kHeaderHeight});
    GameObject& header = Ui::MakeRect(item, "Header", {0.5f, 1}, {0, -kHeaderHeight / 2},
                                      {kItemWidth, kHeaderHeight - 10});
    Image& band = Ui::MakePanel(header, Color::White(), 40);
    band.raycastTarget = false;
    GameObject& name = Ui::MakeRect(header, "Name", {0.5f, 0.5f}, {0, 0}, {kItemWidth - 80, kHeaderHeight - 20});
    Text& nameText = Ui::MakeText(name, "Text", "", 62, Color::White());
    nameText.resizeTextForBestFit = true;
    nameText.resizeTextMinSize = 30;
    nameText.resizeTextMaxSize = 62;

    GameObject& list = item.scene().CreateObject("Categories", &item);
    list.transform().anchorMin = {0, 0};
    list.transform().anchorMax = {1, 1};
    // The container is stretched over the item, made shorter by the header's height and moved down
    // by half of that, so it covers just the area below the header. It therefore grows when Setup
    // changes the item's height.
    list.transform().sizeDelta = {0, -kHeaderHeight};
    list.transform().anchoredPosition = {0, -kHeaderHeight / 2};
    auto& column = list.AddComponent<VerticalLayoutGroup>();
    column.spacing = kSpacing;
    column.padding = {0, 0, static_cast<float>(kSpacing), 0};
    column.childAlignment = TextAnchor::UpperCenter;
    column.childForceExpandHeight = false;
    column.childForceExpandWidth = false;
    // The layout places the rows but leaves their sizes as built, which the height sum in Setup
    // counts on.
    column.childControlHeight = false;
    column.childControlWidth = false;

    auto& ui = item.AddComponent<PackItemUI>();
    ui.displayNameText = &nameText;
    ui.categoryListContainer = &list;
    ui.lockedIcon = &ShellUi::MakeLockIcon(header, "LockedIcon", {1, 0.5f}, {-70, 0}, 70, Color::White());
    ui.completedIcon = &ShellUi::MakeCheckIcon(header, "CompletedIcon", {1, 0.5f}, {-70, 0}, 76);
    // The band is built white and takes the pack's colour in Setup.
    ui.coloredGraphics = {&band};
    return item;
}

// ---- LevelItemUI ----------------------------------------------------------------------------

void LevelItemUI::Setup(LevelData& levelData, Color packColor, bool isLocked, bool isCompleted) {
    locked_ = isLocked;
    completed_ = isCompleted;
    if (!initialized && levelPreview) {
        defaultYPos = levelPreview->transform().anchoredPosition.y;
        initialized = true;
    }
    if (lockedIndicator) lockedIndicator->SetActive(isLocked);
    if (completedIndicator) completedIndicator->SetActive(isCompleted && !isLocked);
    const bool current = !isLocked && !isCompleted && !LockingDisabled();
    if (currentIndicator) currentIndicator->SetActive(current);
    if (Button* b = UIButton()) b->interactable = !isLocked;
    if (displayNameText) displayNameText->text = "LEVEL " + std::to_string(levelData.GameLevelNumber);
    if (levelPreview) {
        levelPreview->gameObject().SetActive(!isLocked);
        const std::string& letters = levelData.Letters();
        levelPreview->text = Ui::DisplayLetters(letters);  // shown upper case, like the wheel's
        const LevelPreviewSetting* match = nullptr;
        for (const LevelPreviewSetting& s : letterPreviewSettings)
            if (s.letterCount == static_cast<int>(letters.size())) {
                match = &s;
                break;
            }
        levelPreview->radius = match ? match->radius : kDefaultRadius;
        levelPreview->fontSize = match ? match->fontSize : kDefaultFontSize;
        levelPreview->transform().anchoredPosition.y = match ? match->yPos : defaultYPos;
    }
    Tint(coloredGraphics, isLocked ? kTheme.list.lockedItem : packColor, {displayNameText});
    if (current) {
        UIAnimation::PlayAllById(gameObject(), currentLevelAnimationId);
    } else {
        UIAnimation::StopAllById(gameObject(), currentLevelAnimationId);
        transform().localScale = {1, 1};
    }
}

std::string LevelItemUI::PreviewLetters() const {
    // A locked level hides its preview, so it gives an empty string although the text has been
    // filled in.
    if (!levelPreview || !levelPreview->gameObject().activeSelf()) return {};
    std::string letters = levelPreview->text;
    // Undoes the upper case used for display, so "CAT" comes back as "cat". The cast to unsigned
    // char is needed because tolower is undefined for negative values other than EOF.
    for (char& c : letters) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return letters;
}

GameObject& LevelItemUI::Build(GameObject& parent) {
    GameObject& item = Ui::MakeRect(parent, "LevelItem", {0.5f, 0.5f}, {0, 0}, {kLevelTile, kLevelTile});
    Image& tile = Ui::MakePanel(item, Color::White(), 44);
    auto& button = Ui::AddButton(item);
    button.targetGraphic = &tile;

    GameObject& caption = Ui::MakeRect(item, "Caption", {0.5f, 1}, {0, -38}, {kLevelTile - 30, 56});
    Text& captionText = Ui::MakeText(caption, "Text", "", 40, Color::White());
    captionText.resizeTextForBestFit = true;
    captionText.resizeTextMinSize = 24;  // large text: 3:1 on its pack colour is enough
    captionText.resizeTextMaxSize = 40;

    GameObject& disc = Ui::MakeRect(item, "Wheel", {0.5f, 0.5f}, {0, -24}, {200, 200});
    Image& discImage = disc.AddComponent<Image>();
    discImage.shape = Image::Shape::Circle;
    discImage.color = kTheme.list.disc;
    discImage.raycastTarget = false;

    GameObject& preview = Ui::MakeRect(item, "Preview", {0.5f, 0.5f}, {0, -24}, {200, 200});
    auto& previewText = preview.AddComponent<LevelPreviewText>();
    previewText.fontSize = kDefaultFontSize;
    previewText.fontStyle = FontStyle::Bold;
    previewText.alignment = TextAnchor::MiddleCenter;
    previewText.horizontalOverflow = HorizontalWrapMode::Overflow;
    previewText.verticalOverflow = VerticalWrapMode::Overflow;
    previewText.color = kTheme.list.ink;
    previewText.raycastTarget = false;

    auto& ui = item.AddComponent<LevelItemUI>();
    ui.uiButton = &button;
    ui.displayNameText = &captionText;
    ui.levelPreview = &previewText;
    ui.coloredGraphics = {&tile};
    // Smaller wheels for more letters, so that seven letters do not touch.
    ui.letterPreviewSettings = {{3, 50, 56, -24}, {4, 56, 54, -24}, {5, 62, 50, -24},
                                {6, 66, 46, -24}, {7, 70, 42, -24}};
    ui.lockedIndicator = &ShellUi::MakeLockIcon(item, "LockedIcon", {0.5f, 0.5f}, {0, -24}, 110);
    // The badges sit in the lower right corner, clear of the caption and of the letters' disc.
    ui.completedIndicator = &ShellUi::MakeCheckIcon(item, "CompletedIcon", {1, 0}, {-36, 36}, 62);
    ui.currentIndicator = &ShellUi::MakePlayIcon(item, "CurrentIcon", {1, 0}, {-36, 36}, 62, kTheme.button.go);

    // The highlight of the level to play next: a gentle pulse.
    for (auto type : {UIAnimation::Type::ScaleX, UIAnimation::Type::ScaleY}) {
        auto& pulse = item.AddComponent<UIAnimation>();
        pulse.id = ui.currentLevelAnimationId;
        pulse.type = type;
        pulse.fromValue = 1;
        pulse.toValue = 1.07f;
        pulse.duration = 0.6f;
        pulse.style = UIAnimation::Style::EaseOut;
        pulse.loopType = UIAnimation::LoopType::Reverse;
    }
    return item;
}

}  // namespace brenvik
