#pragma once
// Sign-in: first with the games service (the desktop client issues and keeps the player id),
// then with the game server, which answers a session token for an encrypted credential built
// from the player id. The token goes with the cloud-progress calls; when the server stops
// accepting it ("10002"), regenerateAuthenticate gets a new one.
#include <functional>
#include <string>

#include "online/online_component.h"

namespace brenvik {

class GameObject;

class SignIn : public OnlineComponent<SignIn> {
public:
    // True once the games service has signed the player in during this run.
    static bool isLoggedIn;
    // The session token last issued by the server; empty while none.
    static std::string token;
    // Back to the state of a fresh run (tests).
    static void Reset();

    // The panel shown when the games-service sign-in fails (its OK button hides it).
    GameObject* gameplayAccountMsgPopup = nullptr;

    // How a sign-in ended: the games service refused (its panel is shown), the game server
    // gave no token (not reached, or no credential can be built here), or signed in.
    enum class Outcome { GamesServiceFailed, ServerNotReached, SignedIn };
    using Done = std::function<void(Outcome)>;

    // done, when given, hears once how this sign-in ended.
    void LoginGPG(Done done = {});
    void Login(const std::string& os, Done done = {});
    // The game server's half of Login: the credential for id, then the token and the cloud
    // read; a failed call is tried again as the cloud read's tries allow.
    void SignInWithServer(const std::string& id, const std::string& os, Done done);
    void loginWeb(const std::string& cred, RequestCallback aCallback);
    // Gets a fresh token; reports (success, response text). Never called back when the
    // credential cannot be built.
    void regenerateAuthenticate(RequestCallback aCallback);
    void okBtnGamePlayMsgPopup();

    // The player id kept by the last sign-in (for the cloud-progress download).
    std::string playerId;

protected:
    void OnAwake() override;
};

}  // namespace brenvik
