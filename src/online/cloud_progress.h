#pragma once
// The server's copy of a signed-in player's progress: the coin balance and the next level to
// play. Uploaded after every completion, downloaded after each server sign-in.
//
// Progress never moves backwards:
// - Nothing is uploaded until this run has read the cloud copy (or learned that there is
//   none). A read that fails (no answer, an error status, an answer that is not JSON, a
//   sign-in that failed) is tried again a few times with growing pauses; until it succeeds,
//   uploads wait. When the tries run out, or the copy holds a position this game cannot use,
//   nothing is uploaded this run: the server's row is never overwritten by a copy made
//   without reading it.
// - The server's copy is taken (with its coins, and this run's rewards on top) only when its
//   position is further than the local one; otherwise the local progress is uploaded over it.
//   A position one past the last level means every level is done.
// - The server answers an upload with the row it keeps (it never moves a stored position
//   back); a row further than the local progress is taken as a restore is.
// A call answered "10002" (token missing or no longer accepted) renews the token once and
// repeats once; a second "10002" ends the call.
#include <string>

#include "online/online_component.h"

namespace brenvik {

class CloudProgress : public OnlineComponent<CloudProgress> {
public:
    // Where this run's read of the cloud copy stands.
    enum class RestoreState {
        None,     // not asked for yet (offline, signed out)
        Pending,  // signing in or reading, possibly after failed tries
        Done,     // read: taken, or the local progress was as far (uploads go ahead)
        Failed,   // could not be read or used: uploads are held this run
    };
    // What a restore did with the server's copy.
    enum class Outcome { Taken, Kept, Unusable };

    // Tries of a read before it is given up, and the pause before the second one (doubled
    // before each later one), in seconds of game time.
    static constexpr int kReadTries = 4;
    static constexpr double kFirstRetrySeconds = 1.0;

    // What the last download held.
    static int coinCnt, currLevel, pckIndx, catIndx, lvlIndx;

    // Uploads the progress (renewing the token at most once); waits for the read first.
    void saveGame() { saveGame(false); }
    void saveGame(bool renewed);
    void saveGameProgress(RequestCallback aCallback);
    // Downloads and restores the progress of userid (renewing the token at most once).
    void getGameProgress(const std::string& userid) { getGameProgress(userid, false); }
    void getGameProgress(const std::string& userid, bool renewed);
    // Restores a "getProgress" response object.
    Outcome Restore(const std::string& responseObject);

    // The sign-in that leads to the read has started (Pending).
    void ReadStarted();
    // A step of the read failed: again runs after a pause, or, with the tries used up, the
    // read is given up (Failed).
    void ReadStepFailed(const std::string& why, std::function<void()> again);

    RestoreState restore() const { return restore_; }
    static const char* RestoreStateText(RestoreState state);

    // Results for tests and the driver.
    int uploads = 0;     // answered uploads
    int renewals = 0;    // renewals asked for
    bool lastRestoreTaken = false;

    // The answer means the token is no longer accepted.
    static bool IsTokenRefused(const std::string& body);

private:
    void ReadFinished(RestoreState state);

    RestoreState restore_ = RestoreState::None;
    int failedTries_ = 0;
    bool uploadWaiting_ = false;
};

}  // namespace brenvik
