#include "app/shell_commands.h"

#include "app/script_driver.h"
#include "core/game_controller.h"
#include "platform/text.h"
#include "playfield/popup.h"
#include "shell/list_items.h"
#include "shell/popup_manager.h"
#include "shell/screen_manager.h"
#include "shell/ui_controller.h"

namespace brenvik {
namespace {

using Args = ScriptDriver::Args;
using Result = std::optional<std::string>;

// Missing and hidden text both give null, while shown text with nothing in it gives an empty
// string, so the two cases can be told apart.
Json Caption(const Text* text) {
    if (!text || !UIController::Shown(&text->gameObject())) return nullptr;
    return text->text;
}

Json TopBar(const UIController& ui) {
    Json bar = Json::object();
    bar["back"] = UIController::Shown(ui.topBarBackButton);
    bar["pack"] = Caption(ui.topBarPackText);
    bar["category"] = Caption(ui.topBarCategoryText);
    bar["level"] = Caption(ui.topBarLevelText);
    return bar;
}

// Takes ui as non-const because asking for the state can itself build the pack list.
Json Packs(UIController& ui) {
    ui.BuildPackListIfStale();  // the list is otherwise built when its screen shows
    Json packs = Json::array();
    for (PackItemUI* pack : ui.PackItems()) {
        Json categories = Json::array();
        for (CategoryItemUI* c : pack->categoryItems())
            categories.push_back({{"name", c->categoryNameText ? c->categoryNameText->text : std::string()},
                                  {"locked", c->locked()},
                                  {"completed", c->completed()}});
        packs.push_back({{"name", pack->pack() ? pack->pack()->packName : std::string()},
                         {"locked", pack->locked()},
                         {"completed", pack->completed()},
                         {"categories", std::move(categories)}});
    }
    return packs;
}

Json Levels(const UIController& ui) {
    Json levels = Json::array();
    for (LevelItemUI* item : ui.LevelItems()) {
        std::string caption = item->displayNameText ? item->displayNameText->text : std::string();
        int number = 0;
        // "LEVEL " is six characters, so "LEVEL 12" is read from the 1 and gives 12; a caption
        // without that prefix keeps 0.
        if (caption.rfind("LEVEL ", 0) == 0) number = std::atoi(caption.c_str() + 6);
        levels.push_back({{"number", number},
                          {"locked", item->locked()},
                          {"completed", item->completed()},
                          {"preview", item->PreviewLetters()}});
    }
    return levels;
}

// The shown texts of the popup on top, in drawing order (none without a popup).
Json TopPopupTexts(const PopupManager& pm) {
    Json out = Json::array();
    if (pm.activePopups.empty() || !pm.activePopups.back()) return out;
    for (Text* t : pm.activePopups.back()->gameObject().GetComponentsInChildren<Text>())
        if (t->isActiveAndEnabled() && !t->text.empty()) out.push_back(t->text);
    return out;
}

Result OpenPopup(const Args& a) {
    if (a.empty()) return "usage: popup ID [N ...]";
    std::vector<int> numbers;
    for (size_t i = 1; i < a.size(); ++i) {
        auto n = ScriptDriver::ParseInt(a[i]);
        if (!n) return "popup: not a whole number: " + a[i];
        numbers.push_back(*n);
    }
    PopupManager* pm = PopupManager::Instance();
    if (!pm) return "the shell is not loaded";
    if (!pm->OpenWithNumbers(a[0], numbers)) return "popup: no popup with id " + a[0];
    return std::nullopt;
}

Result Play(const Args& a) {
    if (!a.empty()) return "usage: play";
    GameController* gc = GameController::Instance();
    UIController* ui = UIController::Instance();
    if (!gc || !ui) return "the game scene is not loaded";
    if (gc->LastLevelCompleted() || !gc->GetLevelData(gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex()))
        return "play: every level is completed";
    ui->OnMainScreenPlayClicked();
    return std::nullopt;
}

// A player's way to a level goes past every open popup: each is closed as the back key
// would (its closing may change the screen, as it would for the player). A popup the back key
// may not close stops the way there.
Result CloseOpenPopups() {
    PopupManager* pm = PopupManager::Instance();
    if (!pm) return std::nullopt;
    // A closing may open the next card; a card that keeps reopening is not closed forever.
    constexpr int kMostClosings = 32;
    for (int i = 0; i < kMostClosings && !pm->activePopups.empty(); ++i) {
        Popup* top = pm->activePopups.back();
        if (!top->CanAndroidBackClosePopup()) return "start: the popup " + top->popupId + " is open and cannot be closed";
        pm->CloseActivePopup();
    }
    if (!pm->activePopups.empty()) return "start: the popup " + pm->activePopups.back()->popupId + " stays open";
    return std::nullopt;
}

Result Start(const Args& a) {
    if (a.size() != 3) return "usage: start PACK CATEGORY LEVEL";
    auto p = ScriptDriver::ParseInt(a[0]), c = ScriptDriver::ParseInt(a[1]), l = ScriptDriver::ParseInt(a[2]);
    if (!p || !c || !l) return "start: not a level position";
    GameController* gc = GameController::Instance();
    UIController* ui = UIController::Instance();
    if (!gc || !ui) return "the game scene is not loaded";
    if (!gc->GetLevelData(*p, *c, *l)) return "start: no level at " + a[0] + " " + a[1] + " " + a[2];
    if (auto why = CloseOpenPopups()) return why;
    PackInfo& pack = gc->packInfos[static_cast<size_t>(*p)];
    UIController::isSpecOrDailyLevel() = false;
    ui->selectedPackInfo = &pack;
    ui->selectedCategoryInfo = &pack.categoryInfos[static_cast<size_t>(*c)];
    ui->OnLevelSelected(*l, {});
    return std::nullopt;
}

}  // namespace

void RegisterShellCommands(ScriptDriver& driver) {
    driver.AddCommand("popup", OpenPopup);
    driver.AddCommand("play", Play);
    driver.AddCommand("start", Start);
    driver.AddStateWriter([&driver](Json& state) {
        if (ScreenManager* sm = ScreenManager::Instance()) state["screen"] = sm->CurrentScreenId();
        if (PopupManager* pm = PopupManager::Instance()) {
            state["popups"] = pm->ActivePopupIds();
            state["popupTexts"] = TopPopupTexts(*pm);
        }
        state["buttons"] = driver.ReachableButtons();
        UIController* ui = UIController::Instance();
        if (!ui) return;
        state["playCaption"] = ui->playButton && ui->playButton->activeInHierarchy() && ui->playButtonText
                                   ? Json(ui->playButtonText->text)
                                   : Json(nullptr);
        state["topBar"] = TopBar(*ui);
        state["packs"] = Packs(*ui);
        state["levels"] = Levels(*ui);
    });
}

}  // namespace brenvik
