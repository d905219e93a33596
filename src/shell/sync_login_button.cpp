// The home screen's sign-in button (`SyncLoginBtn`): signs the player in with the games
// service and the game server, which restores and then keeps the progress in the cloud. It
// says how that went: the games service's refusal has its own panel (shown by the sign-in),
// the other two endings a notice card each.
#include "online/sign_in.h"
#include "platform/button.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/popup_manager.h"
#include "shell/reward_popups.h"
#include "shell/screen.h"
#include "shell/screen_manager.h"
#include "shell/shell_registry.h"
#include "shell/shell_ui.h"

namespace brenvik {
namespace {

constexpr const char* kSignedIn = kSignedInPopup.id;
constexpr const char* kNotSynced = kNotSyncedPopup.id;

void SignInNow() {
    SignIn* signIn = SignIn::Instance();
    if (!signIn) return;
    signIn->LoginGPG([](SignIn::Outcome outcome) {
        PopupManager* pm = PopupManager::Instance();
        if (!pm) return;
        if (outcome == SignIn::Outcome::SignedIn) pm->Show(kSignedInPopup);
        if (outcome == SignIn::Outcome::ServerNotReached) pm->Show(kNotSyncedPopup);
    });
}

void BuildSyncLoginButton(Screen& screen, ShellLayers&) {
    Button& button = Ui::MakeButton(screen.gameObject(), "SyncLoginBtn", "SIGN IN", {1, 1}, {-140, -235}, {230, 100},
                                    kTheme.button.accent, 38);
    button.onClick.AddListener(SignInNow);
    if (ScreenManager* sm = ScreenManager::Instance()) sm->SyncLoginBtn = &button.gameObject();
}

Popup& Notice(GameObject& layer, const char* id, const char* title, const char* message) {
    return NoticePopup::Create(layer, id, title, message);
}

const bool kSyncLogin =
    ShellRegistry::AddScreenPart({"main", 60, BuildSyncLoginButton}) &&
    ShellRegistry::AddPopup({kSignedIn, 50,
                             [](GameObject& layer, ShellLayers&) -> Popup& {
                                 return Notice(layer, kSignedIn, "Signed in",
                                               "Your progress is now kept on the game server.");
                             }}) &&
    ShellRegistry::AddPopup({kNotSynced, 51, [](GameObject& layer, ShellLayers&) -> Popup& {
                                 return Notice(layer, kNotSynced, "Not synced",
                                               "The game server could not be reached. Your progress stays "
                                               "on this device; try again later.");
                             }});

}  // namespace
}  // namespace brenvik
