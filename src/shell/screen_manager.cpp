#include "shell/screen_manager.h"

#include "core/game_controller.h"
#include "core/level_save_data.h"
#include "platform/back_key_stack.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "shell/popup_manager.h"
#include "shell/screen.h"
#include "shell/ui_controller.h"

namespace brenvik {

void ScreenManager::Start() {
    backStack.clear();
    for (Screen* s : screens) {
        s->Fader();
        s->Initialize();
        s->gameObject().SetActive(true);
        s->Hide(false, true);
    }
    // While currentScreen is still null this pushes nothing and raises only OnShowingScreen.
    Show(homeScreenId, false, true);
}

void ScreenManager::Update() {
    EventSystem* events = EventSystem::Instance();
    if (events && events->GetBackKeyDown()) HandleBackKey();
}

void ScreenManager::HandleBackKey() {
    // What is up without being a popup (the share step, an ad, a message card) comes first.
    if (BackKeyStack* held = BackKeyStack::Instance(); held && held->HandleBackKey()) return;
    if (PopupManager* popups = PopupManager::Instance(); popups && popups->CloseActivePopup()) return;
    if (CurrentScreenId() == homeScreenId) {
        Log::Info("back key on the home screen: quitting");
        if (Engine* engine = Engine::Current()) engine->RequestQuit();
        return;
    }
    Back();
}

std::string ScreenManager::CurrentScreenId() const { return currentScreen ? currentScreen->id : std::string(); }

Screen* ScreenManager::GetScreenById(const std::string& screenId) const {
    for (Screen* s : screens)
        if (s->id == screenId) return s;
    return nullptr;
}

void ScreenManager::Show(const std::string& screenId) {
    if (CurrentScreenId() != screenId) Show(screenId, false, false);
}

void ScreenManager::Show(const std::string& screenId, bool back, bool immediate) {
    // Screen-specific refreshes come first, even for an id that turns out unknown.
    if (screenId == homeScreenId)
        if (UIController* ui = UIController::Instance()) ui->UpdateUI();
    if (screenId == "specialpacks")
        if (UIController* ui = UIController::Instance()) ui->OnSpecialPacksShowing.Invoke();
    if (SyncLoginBtn) SyncLoginBtn->SetActive(screenId == "main");
    if (MeaningButton) {
        if (screenId == "main" || screenId == "pack" || screenId == "level") {
            MeaningButton->SetActive(false);
        } else if (screenId == "game") {
            // A nonzero count is enough; otherwise the controller's list decides, and without a
            // controller the button is hidden. Ids not tested here leave the button as it was.
            bool visible = LevelSaveData::foundWordsCountCheck != 0;
            if (!visible)
                if (GameController* gc = GameController::Instance()) visible = !gc->MeaningListInUse().empty();
            MeaningButton->SetActive(visible);
        }
    }

    Screen* next = GetScreenById(screenId);
    if (!next) {
        Log::Error("no screen with id \"" + screenId + "\"");
        return;
    }
    if (currentScreen) {
        const std::string from = currentScreen->id;
        currentScreen->Hide(back, immediate);
        // A backward move pushes nothing, or Back would return to the screen just left. Going
        // main, pack, level leaves main and pack on the stack; Back then pops pack and leaves
        // main.
        if (!back) backStack.push_back(from);
        currentScreen = next;  // current before the listeners run: they read it
        OnSwitchingScreens.Invoke(from, screenId);
    }
    currentScreen = next;
    next->Show(back, immediate);
    OnShowingScreen.Invoke(screenId);
}

void ScreenManager::Back() {
    if (backStack.empty()) return;
    std::string id = backStack.back();
    backStack.pop_back();
    Show(id, true, false);
}

// Drops the entries above the match and leaves the match itself for Back to pop. With main, pack,
// level stacked, asking for pack discards level, shows pack and keeps main.
void ScreenManager::BackTo(const std::string& screenId) {
    while (!backStack.empty()) {
        if (backStack.back() == screenId) {
            Back();
            return;
        }
        backStack.pop_back();
    }
    Home();
}

void ScreenManager::Home() {
    if (CurrentScreenId() != homeScreenId) Show(homeScreenId, true, false);
    // Runs even when home is already current, so no old trail survives.
    backStack.clear();
}

}  // namespace brenvik
