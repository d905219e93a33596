/*
 * Connects the push channel to the game. Waking decides whether a channel can be used and starts
 * it, Update drives it each frame with the scene clock, and its two callbacks store the token or
 * pass a message to the start-up component's panel.
 */
#include "online/push_messages.h"

#include "online/online_startup.h"
#include "online/web_url.h"
#include "platform/app_paths.h"
#include "platform/scene.h"
#include "platform/settings_store.h"

namespace brenvik {

std::string firebaseMsgController::ChannelUrl() {
    if (!WebUrl::pushUrl.empty()) return WebUrl::pushUrl;
    const std::string& api = WebUrl::common;
    // A base ending in "v1/api/" gives "v1/push/". One without the "api/" ending gives "", which
    // OnAwake treats as no channel.
    if (api.size() < 4 || api.substr(api.size() - 4) != "api/") return "";
    return api.substr(0, api.size() - 4) + "push/";
}

void firebaseMsgController::OnAwake() {
    if (Instance() != this) return;
    // The desktop client is available when the game has a server to listen to.
    bool available = WebUrl::Configured() && !WebRequests::Instance().offline() && !ChannelUrl().empty();
    dependencyStatus = available ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    if (available) InitializeFirebase();
}

void firebaseMsgController::InitializeFirebase() {
    // Both handlers are set before Start, so no delivery can meet an empty one. They may capture
    // this because the channel is a member of the same object.
    channel_.onToken = [this](const std::string& token) { OnTokenReceived(token); };
    channel_.onMessage = [this](const PushChannel::Data& data) { OnMessageReceived(data); };
    // The desktop has no permission dialog for notifications: the panel is in the game.
    isFirebaseInitialized = true;
    channel_.Start(ChannelUrl(), AppPaths::DeviceUniqueIdentifier());
}

void firebaseMsgController::Update() { channel_.Update(scene().clock().time()); }

void firebaseMsgController::OnTokenReceived(const std::string& token) {
    SettingsStore::Shared().SetString("fcmTkn", token);
}

void firebaseMsgController::OnMessageReceived(const PushChannel::Data& data) {
    if (data.empty()) return;
    std::string title, body;
    if (auto it = data.find("title"); it != data.end()) title = it->second;
    if (auto it = data.find("msg"); it != data.end()) body = it->second;
    // Without a title the heading is "message", and without "msg" the body is empty but the panel
    // still opens. With no start-up component the message is dropped.
    if (OnlineStartup* ui = OnlineStartup::Instance()) ui->showNotification(title.empty() ? "message" : title, body);
}

}  // namespace brenvik
