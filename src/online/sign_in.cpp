#include "online/sign_in.h"

#include "core/game_controller.h"
#include "online/cloud_progress.h"
#include "online/credential.h"
#include "online/shown_messages.h"
#include "online/web_url.h"
#include "platform/game_object.h"
#include "platform/games_service.h"
#include "platform/json_reader.h"
#include "platform/log.h"

namespace brenvik {

bool SignIn::isLoggedIn = false;
std::string SignIn::token;

void SignIn::Reset() {
    isLoggedIn = false;
    token.clear();
    GamesService::Shared().Reset();
}

void SignIn::OnAwake() {
    if (Instance() != this) return;
    // Each new instance starts as signed out until Login reports back; the token is left alone
    // here.
    isLoggedIn = false;
}

void SignIn::LoginGPG(Done done) { Login("a", std::move(done)); }

void SignIn::Login(const std::string& os, Done done) {
    auto report = [done](Outcome outcome) {
        if (done) done(outcome);
    };
    GamesService::Shared().Authenticate([this, os, done, report](bool success) {
        isLoggedIn = success;
        GameController::SetLoggedIn(success);
        if (!success) {
            if (gameplayAccountMsgPopup) gameplayAccountMsgPopup->SetActive(true);
            ShownMessages::Record({"signIn", "Sign-in failed", "The games service could not sign you in."});
            report(Outcome::GamesServiceFailed);
            return;
        }
        playerId = GamesService::Shared().LocalPlayerId();
        if (CloudProgress* cloud = CloudProgress::Instance()) cloud->ReadStarted();
        SignInWithServer(playerId, os, done);
    });
}

void SignIn::SignInWithServer(const std::string& id, const std::string& os, Done done) {
    auto report = [done](Outcome outcome) {
        if (done) done(outcome);
    };
    try {
        std::string cred = Helper::MakeCredential(id + ":" + id + os + WebUrl::pwdKey, WebUrl::IvKey);
        loginWeb(cred, Guard([this, id, os, report](bool ok, const std::string& text) {
            CloudProgress* cloud = CloudProgress::Instance();
            if (!ok) {
                report(Outcome::ServerNotReached);
                // The cloud copy is read after the sign-in: a failed one is tried again
                // (quietly: this sign-in's outcome has been told).
                if (cloud) cloud->ReadStepFailed("sign-in: " + text, [this, id, os] { SignInWithServer(id, os, {}); });
                return;
            }
            auto doc = JsonReader::Parse(text);
            if (!doc) Log::Warning("sign-in answer is not JSON; the token is empty");
            token = doc ? JsonReader::Str(*doc, "Token") : "";
            if (cloud) cloud->getGameProgress(id);
            report(token.empty() ? Outcome::ServerNotReached : Outcome::SignedIn);
        }));
    } catch (const CryptoError& e) {
        Log::Debug(std::string("sign-in credential not built: ") + e.what());
        report(Outcome::ServerNotReached);
    }
}

void SignIn::loginWeb(const std::string& cred, RequestCallback aCallback) {
    WebRequests::Instance().Post(WebUrl::authenticate, {{"cred", cred}}, std::move(aCallback));
}

void SignIn::regenerateAuthenticate(RequestCallback aCallback) {
    std::string id = GamesService::Shared().LocalPlayerId();
    try {
        std::string cred = Helper::MakeCredential(Helper::SignInPlaintext(id, WebUrl::pwdKey), WebUrl::IvKey);
        loginWeb(cred, Guard([aCallback](bool ok, const std::string& text) {
            // Renewal needs a successful request, valid JSON and a true "res". Otherwise the old
            // token stays, and the caller still gets false with the response text, provided this
            // component is alive.
            auto doc = ok ? JsonReader::Parse(text) : std::nullopt;
            bool renewed = doc && JsonReader::Bool(*doc, "res");
            if (renewed) token = JsonReader::Str(*doc, "Token");
            if (aCallback) aCallback(renewed, text);
        }));
    } catch (const CryptoError& e) {
        Log::Debug(std::string("renewal credential not built: ") + e.what());
    }
}

void SignIn::okBtnGamePlayMsgPopup() {
    if (gameplayAccountMsgPopup) gameplayAccountMsgPopup->SetActive(false);
}

}  // namespace brenvik
