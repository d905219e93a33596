#pragma once
// Push messages: the push-messaging client (the server's push channel on a desktop) delivers
// a token, stored as "fcmTkn" and registered with the server by the analytics channel, and
// messages, shown at once in the push-message panel.
#include <string>

#include "online/online_component.h"
#include "platform/push_channel.h"

namespace brenvik {

class firebaseMsgController : public OnlineComponent<firebaseMsgController> {
public:
    enum class DependencyStatus { Available, UnavailableOther };
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool isFirebaseInitialized = false;

    void InitializeFirebase();
    virtual void OnMessageReceived(const PushChannel::Data& data);
    virtual void OnTokenReceived(const std::string& token);

    void Update() override;
    PushChannel& channel() { return channel_; }

    // The push channel's URL: the settings' pushUrl, else the API base with "api/" replaced
    // by "push/".
    static std::string ChannelUrl();

protected:
    void OnAwake() override;

private:
    PushChannel channel_;
};

}  // namespace brenvik
