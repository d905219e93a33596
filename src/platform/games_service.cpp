#include "platform/games_service.h"

#include "platform/app_paths.h"
#include "platform/file_util.h"
#include "platform/json_reader.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace brenvik {
namespace {

bool IsPlayerId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

GamesService& GamesService::Shared() {
    static GamesService service;
    return service;
}

void GamesService::Reset() {
    signedIn_ = false;
    playerId_.clear();
}

std::string GamesService::LoadOrIssueId() {
    auto file = AppPaths::DataFolder() / "account.json";
    if (auto text = ReadFile(file)) {
        auto doc = JsonReader::Parse(*text);
        std::string id = doc ? JsonReader::Str(*doc, "playerId") : "";
        if (IsPlayerId(id)) return id;
        Log::Warning("account file " + file.string() + " holds no player id; it is kept aside");
        KeepAside(file);
    }
    std::string id = AppPaths::NewRandomId();
    if (id.empty()) {
        Log::Error("no random source for a player id");
        return "";
    }
    Json doc = Json::object();
    doc["playerId"] = id;
    if (!WriteFileAtomic(file, doc.dump(1))) return "";
    return id;
}

void GamesService::Authenticate(const std::function<void(bool success)>& done) {
    bool ok = SettingsStore::Shared().GetString("gamesServiceSignIn") != "fail";
    if (ok) {
        if (playerId_.empty()) playerId_ = LoadOrIssueId();
        ok = !playerId_.empty();
    }
    signedIn_ = ok;
    if (done) done(ok);
}

}  // namespace brenvik
