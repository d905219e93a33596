// The shell's own screens: "main" (play button, game points, the ways to the pack list, the
// special packs and settings), "pack" (the pack list), "level" (one category's levels),
// "game" (filled by the game scene with the play field) and "specialpacks" (its list comes
// from the online module).
#include "platform/button.h"
#include "platform/content_size_fitter.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/rect_mask.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/scroll_rect.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/list_items.h"
#include "shell/popup_manager.h"
#include "shell/screen.h"
#include "shell/screen_manager.h"
#include "shell/shell_registry.h"
#include "shell/shell_ui.h"
#include "shell/downloadable_packs_screen.h"
#include "shell/ui_controller.h"

namespace brenvik {
namespace {


// Height of the bar that BuildTopBar makes in shell_scene.cpp; the lists below start under it, so
// the two must change together.
constexpr float kTopBar = 150;

// Looks the manager up when a button is pressed, not when it is built; without a manager the press
// does nothing.
void ShowScreen(const char* id) {
    if (ScreenManager* sm = ScreenManager::Instance()) sm->Show(id);
}

void BuildMain(Screen& screen, ShellLayers&) {
    GameObject& root = screen.gameObject();
    UIController* ui = UIController::Instance();

    // The name and the tagline on one dark glass: the background picture behind may be light.
    GameObject& hero = Ui::MakeRect(root, "Hero", {0.5f, 1}, {0, -470}, {820, 340});
    Ui::MakePanel(hero, kTheme.screen.backing, 60).raycastTarget = false;
    GameObject& title = Ui::MakeRect(root, "Title", {0.5f, 1}, {0, -420}, {980, 260});
    Ui::MakeText(title, "Text", "Brenvik", 190, kTheme.gold);
    GameObject& tagline = Ui::MakeRect(root, "Tagline", {0.5f, 1}, {0, -590}, {960, 90});
    Ui::MakeText(tagline, "Text", "words on a wheel", 56, kTheme.screen.subtitle, TextAnchor::MiddleCenter,
                 false);

    GameObject& points = Ui::MakeRect(root, "GamePoints", {0.5f, 0.5f}, {0, 170}, {520, 170});
    Ui::MakePanel(points, kTheme.screen.backing, 50).raycastTarget = false;
    GameObject& label = Ui::MakeRect(points, "Label", {0.5f, 1}, {0, -40}, {480, 50});
    Ui::MakeText(label, "Text", "POINTS", 38, kTheme.gold);
    GameObject& value = Ui::MakeRect(points, "Value", {0.5f, 0}, {0, 58}, {480, 90});
    Text& pointsText = Ui::MakeText(value, "Text", "0", 76, Color::White());

    // The menu's buttons in one column that closes up around a hidden one (no play button once
    // every level is done); the online part adds the daily puzzle's at its end.
    GameObject& menu = Ui::MakeRect(root, "Menu", {0.5f, 0.5f}, {0, 35}, {720, 1000});
    menu.transform().pivot = {0.5f, 1};
    auto& column = menu.AddComponent<VerticalLayoutGroup>();
    column.spacing = 30;
    column.childAlignment = TextAnchor::UpperCenter;
    column.childControlWidth = column.childControlHeight = false;
    column.childForceExpandWidth = column.childForceExpandHeight = false;

    Button& play = Ui::MakeButton(menu, "PlayButton", "PLAY", {0.5f, 0.5f}, {0, -60}, {720, 190}, kTheme.button.go, 76);
    play.onClick.AddListener([] {
        if (UIController* c = UIController::Instance()) c->OnMainScreenPlayClicked();
    });
    Button& packs = Ui::MakeButton(menu, "PacksButton", "ALL LEVELS", {0.5f, 0.5f}, {0, -290}, {720, 150},
                                   kTheme.button.accent, 58);
    packs.onClick.AddListener([] { ShowScreen("pack"); });
    Button& special = Ui::MakeButton(menu, "SpecialPacksButton", "SPECIAL PACKS", {0.5f, 0.5f}, {0, -470},
                                     {720, 150}, kTheme.button.special, 58);
    special.onClick.AddListener([] { ShowScreen("specialpacks"); });
    Button& settings = Ui::MakeButton(menu, "SettingsButton", "SETTINGS", {0.5f, 0.5f}, {0, -650}, {720, 150},
                                      kTheme.button.tool, 58);
    settings.onClick.AddListener([] {
        if (PopupManager* pm = PopupManager::Instance()) pm->Show(kSettingsPopup);
    });

    if (ui) {
        ui->gamePointsText = &pointsText;
        ui->playButton = &play.gameObject();
        ui->playButtonText = play.gameObject().Find("Label")->GetComponent<Text>();
    }
}

// Builds the empty frame of the pack list. The rows are not made here: the controller receives the
// container and two functions that each build one item under a given parent, in the role of
// prefabs.
void BuildPack(Screen& screen, ShellLayers&) {
    ShellUi::MakeHeading(screen.gameObject(), "Packs");
    // The heading is centred 230 below the top and 120 high, so it ends at 290; the list starts at
    // 150 + 160 = 310, leaving 20 between them.
    GameObject& list = ShellUi::MakeScrollList(screen.gameObject(), "PackList", kTopBar + 160, 40, 40);
    if (UIController* ui = UIController::Instance()) {
        ui->packListContainer = &list;
        ui->packItemUIPrefab = [](GameObject& parent) -> GameObject& { return PackItemUI::Build(parent); };
        ui->categoryItemUI = [](GameObject& parent) -> GameObject& { return CategoryItemUI::Build(parent); };
    }
}

void BuildLevel(Screen& screen, ShellLayers&) {
    GameObject& root = screen.gameObject();
    GameObject& content = ShellUi::MakeScrollView(root, "LevelList", kTopBar + 40, 0);
    auto& grid = content.AddComponent<GridLayoutGroup>();
    grid.cellSize = {290, 290};
    grid.spacing = {40, 40};
    grid.padding = {40, 40, 40, 60};
    grid.childAlignment = TextAnchor::UpperCenter;
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;

    GameObject& empty = Ui::MakeRect(root, "NoLevels", {0.5f, 0.5f}, {0, 200}, {900, 200});
    Ui::MakePanel(empty, kTheme.screen.backing, 50).raycastTarget = false;
    Ui::MakeText(empty, "Text", CategoryItemUI::kNoLevelsText, 50, Color::White(), TextAnchor::MiddleCenter, false);
    empty.SetActive(false);

    if (UIController* ui = UIController::Instance()) {
        ui->levelListContainer = &content;
        ui->emptyLevelListText = &empty;
        ui->levelItemUIPrefab = [](GameObject& parent) -> GameObject& { return LevelItemUI::Build(parent); };
    }
}

void BuildSpecialPacks(Screen& screen, ShellLayers&) {
    ShellUi::MakeHeading(screen.gameObject(), "Special packs");
    GameObject& list = ShellUi::MakeScrollList(screen.gameObject(), "SpecialPackList", kTopBar + 160, 40, 30);
    GameObject& empty = Ui::MakeRect(screen.gameObject(), "NoSpecialPacks", {0.5f, 0.5f}, {0, 100}, {900, 200});
    Ui::MakePanel(empty, kTheme.screen.backing, 50).raycastTarget = false;
    Ui::MakeText(empty, "Text", SpecialPacksList::kNoPacksText, 52, Color::White(), TextAnchor::MiddleCenter, false);
    auto& packs = screen.gameObject().AddComponent<SpecialPacksList>();
    packs.listContainer = &list;
    packs.emptyText = &empty;
}

// The banner rule of each screen is data: the play screen leaves room for the banner.
const bool kScreens = ShellRegistry::AddScreen({"main", 0, false, BuildMain}) &&
                      ShellRegistry::AddScreen({"pack", 10, true, BuildPack}) &&
                      ShellRegistry::AddScreen({"level", 20, true, BuildLevel}) &&
                      ShellRegistry::AddScreen({"game", 30, true, {}}) &&
                      ShellRegistry::AddScreen({"specialpacks", 40, true, BuildSpecialPacks});

}  // namespace
}  // namespace brenvik
