#include "online/cloud_progress.h"

#include <cstdio>
#include <tuple>

#include "core/game_controller.h"
#include "online/sign_in.h"
#include "online/web_url.h"
#include "platform/games_service.h"
#include "platform/json_reader.h"
#include "platform/log.h"

namespace brenvik {

int CloudProgress::coinCnt = 0, CloudProgress::currLevel = 0, CloudProgress::pckIndx = 0,
    CloudProgress::catIndx = 0, CloudProgress::lvlIndx = 0;

namespace {

// "p,c,l" as three integers; false for anything else.
bool ParsePosition(const std::string& text, int& p, int& c, int& l) {
    // On failure the first outputs may already be overwritten, so the caller uses them only after
    // a true result.
    int* parts[] = {&p, &c, &l};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = text.find(',', start);
        // The first two parts must be followed by a comma and the third must not: "1,2" fails at i
        // = 1, "1,2,3,4" at i = 2.
        if ((i < 2) != (end != std::string::npos)) return false;
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Nine digits are at most 999999999, which fits an int, so std::stoi below cannot
        // overflow.
        if (part.empty() || part.size() > 9) return false;
        for (char ch : part)
            if (ch < '0' || ch > '9') return false;
        *parts[i] = std::stoi(part);
        start = end + 1;
    }
    return true;
}

}  // namespace

bool CloudProgress::IsTokenRefused(const std::string& body) {
    // Text that is not a JSON object counts as not refused, so a garbled answer does not start a
    // renewal.
    auto doc = JsonReader::Parse(body);
    return doc && doc->is_object() && !JsonReader::Bool(*doc, "res") &&
           JsonReader::Str(*doc, "response") == "10002";
}

const char* CloudProgress::RestoreStateText(RestoreState state) {
    switch (state) {
        case RestoreState::None: return "none";
        case RestoreState::Pending: return "pending";
        case RestoreState::Done: return "done";
        case RestoreState::Failed: return "failed";
    }
    return "none";
}

void CloudProgress::ReadStarted() {
    // A later sign-in (opening a special pack) reads again; a read already done stays done
    // meanwhile, so uploads are not held by it.
    if (restore_ == RestoreState::Done) return;
    restore_ = RestoreState::Pending;
    failedTries_ = 0;
}

void CloudProgress::ReadStepFailed(const std::string& why, std::function<void()> again) {
    if (restore_ == RestoreState::Done) return;
    if (++failedTries_ >= kReadTries) {
        Log::Warning("cloud progress could not be read (" + why + "); local progress kept, nothing uploaded");
        ReadFinished(RestoreState::Failed);
        return;
    }
    const double pause = kFirstRetrySeconds * (1 << (failedTries_ - 1));
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", pause);
    Log::Info("cloud progress not read (" + why + "); trying again in " + seconds + " s");
    restore_ = RestoreState::Pending;
    Invoke(std::move(again), pause);
}

void CloudProgress::ReadFinished(RestoreState state) {
    if (restore_ == RestoreState::Done) return;
    restore_ = state;
    if (state == RestoreState::Done && uploadWaiting_) {
        uploadWaiting_ = false;
        saveGame();
    }
}

void CloudProgress::saveGame(bool renewed) {
    if (restore_ != RestoreState::Done) {
        // Never over a copy this run has not read: the upload waits for the read (and is
        // dropped if the read fails; the next run uploads the progress).
        uploadWaiting_ = restore_ == RestoreState::Pending || restore_ == RestoreState::None;
        return;
    }
    saveGameProgress(Guard([this, renewed](bool ok, const std::string& text) {
        if (!ok) return;
        ++uploads;
        auto doc = JsonReader::Parse(text);
        if (doc && doc->is_object() && JsonReader::Bool(*doc, "res")) {
            // The row the server keeps: further than ours when another device got further.
            const Json& kept = (*doc)["response"];
            if (kept.is_object()) Restore(kept.dump());
            return;
        }
        if (!IsTokenRefused(text)) return;
        if (renewed) {
            Log::Warning("the server refused a fresh token; the upload is given up");
            return;
        }
        ++renewals;
        if (SignIn* signIn = SignIn::Instance())
            signIn->regenerateAuthenticate(Guard([this](bool success, const std::string&) {
                if (success) saveGame(true);
            }));
    }));
}

void CloudProgress::saveGameProgress(RequestCallback aCallback) {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    LevelData* next = gc->GetLevelData(gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex());
    WebRequests::Instance().Post(WebUrl::saveProgress,
                                 {{"token", SignIn::token},
                                  {"userid", GamesService::Shared().LocalPlayerId()},
                                  {"coincnt", std::to_string(gc->Coins())},
                                  {"currlevelnum", std::to_string(next ? next->GameLevelNumber : 0)},
                                  {"currlevel", std::to_string(gc->NextPackIndex()) + "," +
                                                    std::to_string(gc->NextCategoryIndex()) + "," +
                                                    std::to_string(gc->NextLevelIndex())}},
                                 std::move(aCallback));
}

void CloudProgress::getGameProgress(const std::string& userid, bool renewed) {
    if (restore_ != RestoreState::Done) restore_ = RestoreState::Pending;
    auto again = [this, userid, renewed] { getGameProgress(userid, renewed); };
    WebRequests::Instance().Get(
        WebUrl::getProgress, {{"token", SignIn::token}, {"userid", userid}},
        Guard([this, userid, renewed, again](bool ok, const std::string& text) {
            if (!ok) return ReadStepFailed(text, again);
            auto doc = JsonReader::Parse(text);
            if (!doc || !doc->is_object()) return ReadStepFailed("the answer is not a JSON object", again);
            if (!JsonReader::Bool(*doc, "res")) {
                if (!IsTokenRefused(text)) {
                    Log::Warning("the server refused the cloud progress read: " + JsonReader::Str(*doc, "response"));
                    return ReadFinished(RestoreState::Failed);
                }
                if (renewed) {
                    Log::Warning("the server refused a fresh token; the download is given up");
                    return ReadFinished(RestoreState::Failed);
                }
                ++renewals;
                if (SignIn* signIn = SignIn::Instance())
                    signIn->regenerateAuthenticate(Guard([this, userid](bool success, const std::string&) {
                        if (success) return getGameProgress(userid, true);
                        Log::Warning("the token could not be renewed; the download is given up");
                        ReadFinished(RestoreState::Failed);
                    }));
                return;
            }
            const Json& response = (*doc)["response"];
            if (!response.is_object()) {
                Log::Warning("cloud progress \"response\" is not an object; local progress kept");
                return ReadFinished(RestoreState::Failed);
            }
            Outcome outcome = Restore(response.dump());
            if (outcome == Outcome::Unusable) return ReadFinished(RestoreState::Failed);
            if (outcome == Outcome::Kept) uploadWaiting_ = true;  // the local progress becomes the copy
            ReadFinished(RestoreState::Done);
        }));
}

CloudProgress::Outcome CloudProgress::Restore(const std::string& responseObject) {
    lastRestoreTaken = false;
    GameController* gc = GameController::Instance();
    auto doc = JsonReader::Parse(responseObject);
    if (!gc || !doc || !doc->is_object()) return Outcome::Unusable;
    const Json& r = *doc;
    if ((r.contains("coinCnt") && !r["coinCnt"].is_number_integer()) ||
        (r.contains("currLevelNum") && !r["currLevelNum"].is_number_integer()) ||
        (r.contains("currLevel") && !r["currLevel"].is_string())) {
        Log::Warning("cloud progress has members of the wrong type; the server's copy is kept as it is");
        return Outcome::Unusable;
    }
    long long coins = JsonReader::Int(r, "coinCnt");
    const int cloudCoins = coins < 0 ? 0 : coins > 1000000000 ? 1000000000 : static_cast<int>(coins);
    const int cloudLevel = static_cast<int>(JsonReader::Int(r, "currLevelNum"));
    std::string position = JsonReader::Str(r, "currLevel");

    int p = 0, c = 0, l = 0;
    if (position == "0" || position == "0,0,0" || position.empty()) return Outcome::Kept;  // no copy yet
    if (!ParsePosition(position, p, c, l)) {
        Log::Warning("cloud progress position is not readable (" + position + "); the server's copy is kept");
        return Outcome::Unusable;
    }
    const ProgressPosition allDone = gc->AllDonePosition();
    const bool finished = std::tie(p, c, l) == std::tie(allDone.NextPackIndex, allDone.NextCategoryIndex,
                                                        allDone.NextLevelIndex);
    if (!finished && !gc->GetLevelData(p, c, l)) {
        Log::Warning("cloud progress names a level outside the catalogue (" + position +
                     "); the server's copy is kept");
        return Outcome::Unusable;
    }
    coinCnt = cloudCoins;
    currLevel = cloudLevel;
    bool further = !gc->LastLevelCompleted() &&
                   std::tie(p, c, l) > std::make_tuple(gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex());
    if (!further) return Outcome::Kept;
    pckIndx = p;
    catIndx = c;
    lvlIndx = l;
    gc->RestoreProgress(p, c, l, coinCnt);
    lastRestoreTaken = true;
    return Outcome::Taken;
}

}  // namespace brenvik
