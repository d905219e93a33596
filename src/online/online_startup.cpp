/*
 * Runs two independent start-up paths. The connectivity answer leads to the daily puzzle and
 * sign-in, while the launch extras lead to a delayed push panel, whether or not there is a
 * connection. Push messages arriving during play enter at showNotification too.
 */
#include "online/online_startup.h"

#include "online/connectivity.h"
#include "online/daily_puzzle.h"
#include "online/shown_messages.h"
#include "online/sign_in.h"
#include "platform/game_object.h"
#include "platform/launch_extras.h"
#include "platform/text.h"

namespace brenvik {

void OnlineStartup::Start() {
    RequestCallback done = Guard([this](bool ok, const std::string&) {
        connected = ok;
        if (!ok) return;
        if (DailyPuzzle* daily = DailyPuzzle::Instance()) daily->getJsonFile();
        if (SignIn* signIn = SignIn::Instance()) signIn->LoginGPG();
    });
    // The check reports a bare bool, but Guard wraps the two-argument RequestCallback, so this
    // lambda adapts one to the other with an empty text.
    checkInternetConnection([done](bool ok) { done(ok, ""); });
    LoadSceneFromFCM();
}

void OnlineStartup::LoadSceneFromFCM() {
    auto title = LaunchExtras::Get("title");
    auto msg = LaunchExtras::Get("msg");
    // A missing title and an empty one both become "message"; a missing msg cancels the popup, but
    // an empty msg still shows one.
    std::string heading = title && !title->empty() ? *title : "message";
    if (!msg) return;  // nothing to show; the wait would change nothing
    std::string body = *msg;
    Invoke([this, heading, body] { showNotification(heading, body); }, 1.0);
}

void OnlineStartup::showNotification(const std::string& title, const std::string& body) {
    if (fcmMsgPopupPanel.header) fcmMsgPopupPanel.header->text = title;
    if (fcmMsgPopupPanel.message) fcmMsgPopupPanel.message->text = body;
    if (fcmMsgPopupPanel.root) {
        fcmMsgPopupPanel.root->SetActive(true);
        fcmMsgPopupPanel.root->SetAsLastSibling();
    }
    ShownMessages::Record({"push", title, body});
}

void OnlineStartup::dismiss_fcmMsgPopupPanel() {
    if (fcmMsgPopupPanel.header) fcmMsgPopupPanel.header->text = "";
    if (fcmMsgPopupPanel.message) fcmMsgPopupPanel.message->text = "";
    if (fcmMsgPopupPanel.root) fcmMsgPopupPanel.root->SetActive(false);
}

}  // namespace brenvik
