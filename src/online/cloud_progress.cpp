/*
 * Keeps the local progress and the server's copy in step, with the game controller as the source
 * of uploads and the target of restores. A download is checked, then handed to Restore, which
 * either moves the controller forward or uploads the local progress in its place. Both directions
 * treat a refused token alike: renew it through the sign-in component, then call themselves again
 * with renewed set, which stops a second renewal. Answers that fail a check leave the controller's
 * position and coins as they were.
 */
#include "online/cloud_progress.h"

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

void CloudProgress::saveGame(bool renewed) {
    saveGameProgress(Guard([this, renewed](bool ok, const std::string& text) {
        if (!ok) return;
        // Counts refused answers too: a refusal followed by an accepted repeat adds 2.
        ++uploads;
        if (!IsTokenRefused(text)) return;
        if (renewed) {
            Log::Warning("the server refused a fresh token; the upload is given up");
            return;
        }
        ++renewals;
        if (SignIn* signIn = SignIn::Instance())
            signIn->regenerateAuthenticate(Guard([this](bool success, const std::string&) {
                // The repeat builds its request anew, so it reads the current SignIn::token and
                // the controller's progress at that moment.
                if (success) saveGame(true);
            }));
    }));
}

void CloudProgress::saveGameProgress(RequestCallback aCallback) {
    GameController* gc = GameController::Instance();
    // Without a controller nothing is sent and aCallback is not run.
    if (!gc) return;
    LevelData* next = gc->GetLevelData(gc->NextPackIndex, gc->NextCategoryIndex, gc->NextLevelIndex);
    WebRequests::Instance().Post(WebUrl::saveProgress,
                                 {{"token", SignIn::token},
                                  {"userid", GamesService::Shared().LocalPlayerId()},
                                  {"coincnt", std::to_string(gc->Coins)},
                                  {"currlevelnum", std::to_string(next ? next->GameLevelNumber : 0)},
                                  {"currlevel", std::to_string(gc->NextPackIndex) + "," +
                                                    std::to_string(gc->NextCategoryIndex) + "," +
                                                    std::to_string(gc->NextLevelIndex)}},
                                 std::move(aCallback));
}

void CloudProgress::getGameProgress(const std::string& userid, bool renewed) {
    WebRequests::Instance().Get(
        WebUrl::getProgress, {{"token", SignIn::token}, {"userid", userid}},
        Guard([this, userid, renewed](bool ok, const std::string& text) {
            if (!ok) return;
            auto doc = JsonReader::Parse(text);
            if (!doc || !doc->is_object()) {
                Log::Warning("cloud progress answer is not a JSON object; local progress kept");
                return;
            }
            if (!JsonReader::Bool(*doc, "res")) {
                // A negative answer for another reason ends the call; only a refused token is
                // worth a renewal.
                if (!IsTokenRefused(text)) return;
                if (renewed) {
                    Log::Warning("the server refused a fresh token; the download is given up");
                    return;
                }
                ++renewals;
                if (SignIn* signIn = SignIn::Instance())
                    signIn->regenerateAuthenticate(Guard([this, userid](bool success, const std::string&) {
                        if (success) getGameProgress(userid, true);
                    }));
                return;
            }
            const Json& response = (*doc)["response"];
            if (!response.is_object()) {
                Log::Warning("cloud progress \"response\" is not an object; local progress kept");
                return;
            }
            Restore(response.dump());
        }));
}

bool CloudProgress::Restore(const std::string& responseObject) {
    // Cleared first so that each early return below leaves it false.
    lastRestoreTaken = false;
    GameController* gc = GameController::Instance();
    auto doc = JsonReader::Parse(responseObject);
    if (!gc || !doc || !doc->is_object()) return false;
    const Json& r = *doc;
    // Types are checked before the fields and the controller are touched, so a bad member cannot
    // leave a half-applied restore. Absent members pass.
    if ((r.contains("coinCnt") && !r["coinCnt"].is_number_integer()) ||
        (r.contains("currLevelNum") && !r["currLevelNum"].is_number_integer()) ||
        (r.contains("currLevel") && !r["currLevel"].is_string())) {
        Log::Warning("cloud progress has members of the wrong type; local progress kept");
        return false;
    }
    long long coins = JsonReader::Int(r, "coinCnt");
    // Clamped while still a long long, before narrowing: -5 becomes 0 and 2000000000 becomes
    // 1000000000.
    coinCnt = coins < 0 ? 0 : coins > 1000000000 ? 1000000000 : static_cast<int>(coins);
    currLevel = static_cast<int>(JsonReader::Int(r, "currLevelNum"));
    std::string position = JsonReader::Str(r, "currLevel");

    int p = 0, c = 0, l = 0;
    // "0" and "0,0,0" count as no position, as does text that does not parse; such an answer
    // cannot move the player.
    bool hasPosition = position != "0" && position != "0,0,0" && ParsePosition(position, p, c, l);
    if (hasPosition && !gc->GetLevelData(p, c, l)) {
        Log::Warning("cloud progress names a level outside the catalogue (" + position + "); ignored");
        hasPosition = false;
    }
    // Tuples compare pack first, then category, then level: 1,0,0 is further than 0,9,9, and an
    // equal position is not further. Once LastLevelCompleted is set, the server's position is not
    // taken at all.
    bool further = hasPosition && !gc->LastLevelCompleted &&
                   std::tie(p, c, l) > std::tie(gc->NextPackIndex, gc->NextCategoryIndex, gc->NextLevelIndex);
    if (!further) {
        // The local progress is as far or further: it becomes the server's copy.
        if (SignIn::isLoggedIn) saveGame();
        return false;
    }
    pckIndx = p;
    catIndx = c;
    lvlIndx = l;
    gc->NextPackIndex = p;
    gc->NextCategoryIndex = c;
    gc->NextLevelIndex = l;
    gc->getLvlIndex(p, c, l);
    // A balance of 0, which includes clamped negatives, leaves the local coins alone even though
    // the position was taken.
    if (coinCnt != 0) {
        gc->Coins = coinCnt;
        if (gc->coinCounter) gc->coinCounter->SetCoinsText(gc->Coins);
    }
    if (gc->uiController) gc->uiController->UpdateUI();
    lastRestoreTaken = true;
    return true;
}

}  // namespace brenvik
