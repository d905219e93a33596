#pragma once
// The desktop games-service client: what a phone's games service gives the game (sign in the
// local player, read the player's id), made for a desktop. The player id is a random 128-bit
// id (32 hexadecimal digits) issued on the first sign-in and kept in account.json in the data
// folder, apart from the save file; ids cannot be guessed from anything the game ships with.
//
// The setting "gamesServiceSignIn" = "fail" makes every sign-in fail (the failure panel can be
// seen and tested).
#include <functional>
#include <string>

namespace brenvik {

class GamesService {
public:
    static GamesService& Shared();

    // Signs the local player in; done(success) is called before this returns.
    void Authenticate(const std::function<void(bool success)>& done);
    bool IsAuthenticated() const { return signedIn_; }
    // The signed-in player's id, "0" while nobody is signed in.
    std::string LocalPlayerId() const { return signedIn_ ? playerId_ : "0"; }
    // Back to signed out (a new run, for tests).
    void Reset();

private:
    std::string LoadOrIssueId();
    bool signedIn_ = false;
    std::string playerId_;
};

}  // namespace brenvik
