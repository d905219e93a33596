// The online side's places in the shell: the daily-puzzle button on "main", the entries of
// "specialpacks" and an opened pack's levels on "level", and the UI controller's links to the
// sign-in state, the cloud copy and the special packs.
#include "online/cloud_progress.h"
#include "online/online_hooks.h"
#include "online/sign_in.h"
#include "online/downloadable_packs.h"
#include "shell/daily_puzzle_button.h"
#include "shell/screen.h"
#include "shell/screen_manager.h"
#include "shell/shell_registry.h"
#include "shell/downloadable_pack_list_view.h"
#include "shell/downloadable_packs_screen.h"
#include "shell/ui_controller.h"

namespace brenvik {
namespace {

// The daily puzzle is played over a sky of its own, whatever pack comes next (one with nothing
// bright where the board lies).
constexpr const char* kDailyBackground = "images/aurora.png";

void BuildDailyPuzzleButton(Screen& screen, ShellLayers&) {
    GameObject* menu = screen.gameObject().Find("Menu");
    DailyPuzzleButton::Build(menu ? *menu : screen.gameObject(), {0, -830}, {720, 150});
    if (UIController* ui = UIController::Instance()) ui->dpBackgroundSprite = kDailyBackground;
}

bool SpecialPacksShown() {
    ScreenManager* sm = ScreenManager::Instance();
    return sm && sm->CurrentScreenId() == "specialpacks";
}

void BuildSpecialPackEntries(Screen& screen, ShellLayers&) {
    auto* list = screen.gameObject().GetComponent<SpecialPacksList>();
    UIController* ui = UIController::Instance();
    if (!list || !ui) return;
    auto& view = screen.gameObject().AddComponent<SpecialPackListView>();
    view.list = list;
    ui->OnSpecialPacksShowing.AddListener([&view] { view.Rebuild(); });

    ui->loggedIn = [] { return SignIn::isLoggedIn; };
    ui->saveGameHandler = [] {
        if (CloudProgress* cloud = CloudProgress::Instance()) cloud->saveGame();
    };
    // After a special level's completion: the pack named when it was opened, which is the
    // one its levels came from.
    ui->specialPackLevelsHandler = [](const std::string&) {
        if (SpecialPacks* sp = SpecialPacks::Instance()) sp->specialPacks_fileProcess(sp->speciPackName);
    };
    // The hooks outlive this scene: they find the current one's components each time.
    OnlineHooks::specialLevelsReady = [] {
        if (SpecialPackListView* v = SpecialPackListView::Instance()) v->ShowOpenedPackLevels();
    };
    OnlineHooks::specialPacksChanged = [] {
        if (SpecialPackListView* v = SpecialPackListView::Instance(); v && SpecialPacksShown()) v->Rebuild();
    };
    OnlineHooks::packListShown = SpecialPacksShown;
}

const bool kParts = ShellRegistry::AddScreenPart({"main", 50, BuildDailyPuzzleButton}) &&
                    ShellRegistry::AddScreenPart({"specialpacks", 50, BuildSpecialPackEntries});

}  // namespace
}  // namespace brenvik
