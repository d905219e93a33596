/*
 * Assembles the online side of a scene in a fixed order. The catalogue table and the message list
 * are prepared first, then the components go onto one object, then the hidden panels are built and
 * tied to the components that show them, and last the game controller gets its links. The returned
 * struct holds plain pointers to objects created in the scene, so they are valid no longer than
 * those objects.
 */
#include "online/online_services.h"

#include "core/game_controller.h"
#include "online/analytics.h"
#include "online/cloud_progress.h"
#include "online/daily_puzzle.h"
#include "online/game_parameters.h"
#include "online/message_card.h"
#include "online/online_startup.h"
#include "online/push_messages.h"
#include "online/server_messages.h"
#include "online/sign_in.h"
#include "online/downloadable_packs.h"
#include "online/sql_manager.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"

namespace brenvik {

OnlineObjects AddOnlineServices(Scene& scene, GameController& gc, GameObject& popupLayer) {
    OnlineObjects out;
    GameObject& root = scene.CreateObject("Online");
    out.root = &root;
    // The catalogue table exists before anything reads or fills it.
    SqlManager::CreateTable();
    // The list is static and outlives a scene; without this, messages from an earlier scene would
    // be shown again beside the new ones.
    getMsgPopup::getMsgDatas.clear();

    auto& params = root.AddComponent<GameParameters>();
    auto& analytics = root.AddComponent<Analytics>();
    auto& signIn = root.AddComponent<SignIn>();
    root.AddComponent<CloudProgress>();
    auto& daily = root.AddComponent<DailyPuzzle>();
    root.AddComponent<SpecialPacks>();
    auto& messages = root.AddComponent<getMsgPopup>();
    auto& startup = root.AddComponent<OnlineStartup>();
    root.AddComponent<firebaseMsgController>();

    // Server messages stack inside their own full-screen panel.
    GameObject& panel = scene.CreateObject("GetMsgPopupPanel", &popupLayer);
    panel.transform().StretchToParent();
    // Starts hidden: generatePopup shows the panel when it makes a popup, and Dismiss hides it
    // with the last.
    panel.SetActive(false);
    messages.GetMsgPopupPanel = &panel;
    out.messagePanel = &panel;

    MessageCard push = BuildMessageCard(popupLayer, "fcmMsgPopupPanel", "", "", "DismissBtn");
    push.root->SetActive(false);
    // The component is looked up at the click instead of being captured, so a click with no
    // instance present does nothing.
    push.button->onClick.AddListener([] {
        if (OnlineStartup* s = OnlineStartup::Instance()) s->dismiss_fcmMsgPopupPanel();
    });
    // The whole card is handed over because showNotification rewrites its header and message; the
    // two notices below have fixed text, so their components get just the root.
    startup.fcmMsgPopupPanel = push;
    out.pushPanel = push.root;

    MessageCard account = BuildMessageCard(popupLayer, "gameplayAccountMsgPopup", "Not signed in",
                                           "The games service could not sign you in. Special packs and "
                                           "cloud progress need a signed-in player.",
                                           "OkButton");
    account.root->SetActive(false);
    account.button->onClick.AddListener([] {
        if (SignIn* s = SignIn::Instance()) s->okBtnGamePlayMsgPopup();
    });
    signIn.gameplayAccountMsgPopup = account.root;
    out.signInFailedPanel = account.root;

    MessageCard none = BuildMessageCard(popupLayer, "DailyPuzzlePopupPanel", "Daily puzzle",
                                        "Today's puzzle is not here yet. Connect to the internet and "
                                        "start the game again.",
                                        "OkButton");
    none.root->SetActive(false);
    none.button->onClick.AddListener([] {
        if (DailyPuzzle* d = DailyPuzzle::Instance()) d->dismissDailyPuzzleMsgPanel();
    });
    daily.DailyPuzzlePopupPanel = none.root;
    out.dailyPuzzlePanel = none.root;

    gc.eventSender = &analytics;
    gc.connectivityCheck = &params;
    gc.messagePopup = &messages;
    return out;
}

}  // namespace brenvik
