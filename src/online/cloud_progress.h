#pragma once
// The server's copy of a signed-in player's progress: the coin balance and the next level to
// play. Uploaded after every completion, downloaded after each server sign-in.
//
// A restored position never moves the player backwards: the server's copy is taken (with its
// coins) only when its position lies inside the catalogue and further than the local one;
// otherwise the local progress is uploaded over it. A call answered "10002" (token no longer
// accepted) renews the token once and repeats once; a second "10002" ends the call.
#include <string>

#include "online/online_component.h"

namespace brenvik {

class CloudProgress : public OnlineComponent<CloudProgress> {
public:
    // What the last download held.
    static int coinCnt, currLevel, pckIndx, catIndx, lvlIndx;

    // Uploads the progress (renewing the token at most once).
    void saveGame() { saveGame(false); }
    void saveGame(bool renewed);
    void saveGameProgress(RequestCallback aCallback);
    // Downloads and restores the progress of userid (renewing the token at most once).
    void getGameProgress(const std::string& userid) { getGameProgress(userid, false); }
    void getGameProgress(const std::string& userid, bool renewed);
    // Restores a "getProgress" response object; true when the server's copy was taken.
    bool Restore(const std::string& responseObject);

    // Results for tests and the driver.
    int uploads = 0;     // answered uploads
    int renewals = 0;    // renewals asked for
    bool lastRestoreTaken = false;

    // The answer means the token is no longer accepted.
    static bool IsTokenRefused(const std::string& body);
};

}  // namespace brenvik
