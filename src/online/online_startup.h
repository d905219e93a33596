#pragma once
// The UI controller's share of the online start-up: its own connectivity check, which when
// connected fetches today's daily puzzle and then signs in (games service, then server, then
// the cloud-progress download); and, a second after start, the push message the app was
// opened with. It also owns the push-message panel.
#include <string>

#include "online/message_card.h"
#include "online/online_component.h"

namespace brenvik {

class OnlineStartup : public OnlineComponent<OnlineStartup> {
public:
    // The push-message panel (built by the scene builder).
    MessageCard fcmMsgPopupPanel;

    void showNotification(const std::string& title, const std::string& body);
    void dismiss_fcmMsgPopupPanel();
    void LoadSceneFromFCM();

    bool connected = false;

protected:
    void Start() override;
};

}  // namespace brenvik
