#include "online/game_parameters.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/game_controller.h"
#include "online/connectivity.h"
#include "online/online_clock.h"
#include "online/online_hooks.h"
#include "online/public_address.h"
#include "online/server_messages.h"
#include "online/sql_manager.h"
#include "online/web_url.h"
#include "platform/json_reader.h"
#include "platform/log.h"
#include "platform/modal_queue.h"
#include "platform/settings_store.h"

namespace brenvik {
namespace {

const char* const kParameterKeys[] = {"hintCoins", "adCoins", "multLtrHintCoins", "wordHintCoins",
                                      "oneTimeRew", "dailyRew", "adFreq"};
const char* const kMessageKeys[] = {"messId", "messType", "messTitle", "messBody", "messOrder", "messGeo"};
const char* const kShopTextKeys[] = {"itemName", "itemDesc", "itemImage", "itemType",
                                     "itemPrice", "itemCnt", "storeId"};
const char* const kShopTimeKey = "date_format(insTime,'%Y-%m-%d %T')";

// What is wrong with the answer's shape, or "" when every member the game reads has the type
// it expects. The seven parameters must all be there: an answer without one (a proxy's page,
// a cut-off body) would otherwise set free hints and pay rewards of 0. Messages and catalogue
// rows may leave members out (they read as "").
std::string ShapeError(const Json& doc) {
    if (!doc.is_object()) return "the answer is not an object";
    const Json* par = JsonReader::Find(doc, "parData");
    if (!par || !par->is_array() || par->empty()) return "\"parData\" is not a list with the parameters";
    if (!(*par)[0].is_object()) return "\"parData\"[0] is not an object";
    for (const char* key : kParameterKeys) {
        if (!(*par)[0].contains(key)) return std::string("\"") + key + "\" is missing";
        if (!(*par)[0][key].is_number_integer()) return std::string("\"") + key + "\" is not an integer";
    }
    if (doc.contains("msgData")) {
        if (!doc["msgData"].is_array()) return "\"msgData\" is not an array";
        for (const Json& m : doc["msgData"]) {
            if (!m.is_object()) return "a message is not an object";
            for (const char* key : kMessageKeys)
                if (m.contains(key) && !m[key].is_string()) return std::string("message \"") + key + "\" is not text";
        }
    }
    if (doc.contains("shopData")) {
        if (!doc["shopData"].is_array()) return "\"shopData\" is not an array";
        for (const Json& row : doc["shopData"]) {
            if (!row.is_object()) return "a catalogue row is not an object";
            if (row.contains("itemId") && !row["itemId"].is_number_integer()) return "\"itemId\" is not an integer";
            for (const char* key : kShopTextKeys)
                if (row.contains(key) && !row[key].is_string()) return std::string("\"") + key + "\" is not text";
            if (row.contains(kShopTimeKey) && !row[kShopTimeKey].is_string()) return "the insertion time is not text";
        }
    }
    return "";
}

// Prices and rewards are amounts of coins: a negative price would add coins when spent and a
// negative reward would take them, so a value below 0 (or one outside the int range) is
// refused with a log line and the value in use, the built-in one, stays. Amounts above
// kMaxAmount are cut to it.
constexpr int kMaxAmount = 1000000000;
void ReadAmount(const Json& params, const char* key, int& member, int maxValue = kMaxAmount) {
    const Json* v = JsonReader::Find(params, key);
    if (!v) return;  // ShapeError has made sure it is there
    std::optional<int> value = JsonReader::IntValue(*v);
    if (!value || *value < 0) {
        Log::Warning(std::string("game parameter \"") + key + "\" of " + JsonText(*v) + " refused; " +
                     std::to_string(member) + " stays");
        return;
    }
    member = std::min(*value, maxValue);
}

}  // namespace

void GameParameters::StartConnectivityCheck() {
    RequestCallback done = Guard([this](bool ok, const std::string&) {
        connected = ok;
        if (ok) getIP();
    });
    checkInternetConnection([done](bool ok) { done(ok, ""); });
}

void GameParameters::getIP() {
    // The address only serves to find the country: with the country known there is nothing to
    // look up.
    auto stored = PublicAddress::Stored();
    if (stored || SettingsStore::Shared().HasKey("country")) {
        getCountryFromIp(stored.value_or(""));
        return;
    }
    WebRequests::Instance().Get(WebUrl::publicIpUrl, {}, Guard([this](bool ok, const std::string& text) {
        if (!ok) return;
        auto address = PublicAddress::Parse(text);
        if (!address) {
            Log::Warning("the public-address echo answered no address; parameters are not requested");
            return;
        }
        getCountryFromIp(*address);
    }));
}

void GameParameters::getCountryFromIp(const std::string& address) {
    SettingsStore& settings = SettingsStore::Shared();
    if (settings.HasKey("country")) {
        getGameParam(settings.GetString("country"));
        return;
    }
    WebRequests::Instance().Get(WebUrl::geoUrl + address, {}, Guard([this, address](bool ok, const std::string& text) {
        if (auto country = PublicAddress::Geolocated(address, ok, text)) getGameParam(*country);
    }));
}

void GameParameters::getGameParam(const std::string& countryCD) {
    std::string maxDate = SqlManager::getUpdtTime().value_or("");
    if (maxDate.empty()) maxDate = kNoCatalogueDate;
    WebRequests::Instance().Get(WebUrl::getParameters, {{"maxdate", maxDate}, {"geo", countryCD}},
                                Guard([this](bool ok, const std::string& text) {
                                    if (ok) ApplyParameters(text);
                                }));
}

bool GameParameters::ApplyParameters(const std::string& body) {
    std::string error;
    auto doc = JsonReader::Parse(body, &error);
    if (!doc) {
        Log::Warning("game parameters are not JSON; the built-in values stay (" + error + ")");
        return false;
    }
    if (std::string why = ShapeError(*doc); !why.empty()) {
        Log::Warning("game parameters refused: " + why + "; the built-in values stay");
        return false;
    }
    const Json& params = JsonReader::Arr(*doc, "parData")[0];
    GameController::Amounts amounts = GameController::amounts();
    ReadAmount(params, "hintCoins", amounts.coinCostPerHint);
    ReadAmount(params, "adCoins", amounts.coinsToReward);
    ReadAmount(params, "multLtrHintCoins", amounts.coinCostPerMultiHint);
    ReadAmount(params, "wordHintCoins", amounts.coinCostPerTargetHint);
    ReadAmount(params, "oneTimeRew", amounts.oneTimeRew);
    ReadAmount(params, "dailyRew", amounts.dailyRew);
    // Minutes from the server, seconds in the game (cut so that the product fits).
    int adMinutes = amounts.adFreq / 60;
    ReadAmount(params, "adFreq", adMinutes, std::numeric_limits<int>::max() / 60);
    amounts.adFreq = adMinutes * 60;
    GameController::SetAmounts(amounts);
    parametersApplied = true;
    // The hint buttons read the prices every frame, so they show the new ones at once; the
    // price labels are rewritten by the menus (however late the answer came).
    if (OnlineHooks::parametersApplied) OnlineHooks::parametersApplied();

    GameController* gc = GameController::Instance();
    SettingsStore& settings = SettingsStore::Shared();
    if (gc && !settings.HasKey("oneTimeRew")) {
        int before = gc->Coins();
        // The popup flies the coins into the counter as it closes.
        gc->GrantReward(GameController::amounts().oneTimeRew);
        gc->QueuePopup(kOneTimeRewardPopup, {GameController::amounts().oneTimeRew, before, gc->Coins()});
        settings.SetString("oneTimeRew", std::to_string(GameController::amounts().oneTimeRew));
        gc->sendEvent("otr", std::to_string(GameController::amounts().oneTimeRew));
    }
    CheckDailyReward();

    for (const Json& m : JsonReader::Arr(*doc, "msgData")) {
        using JsonReader::Str;
        getMsgPopup::getMsgDatas.push_back({Str(m, "messId"), Str(m, "messType"), Str(m, "messTitle"),
                                            Str(m, "messBody"), Str(m, "messOrder"), Str(m, "messGeo")});
    }
    const std::string updated = OnlineClock::UtcDateTime();
    for (const Json& row : JsonReader::Arr(*doc, "shopData")) {
        using JsonReader::Str;
        long long id = JsonReader::Int(row, "itemId");
        if (!SqlManager::insertShopData(static_cast<int>(id), Str(row, "itemName"), Str(row, "itemDesc"),
                                        Str(row, "itemImage"), Str(row, "itemType"), Str(row, "itemPrice"),
                                        Str(row, "itemCnt"), Str(row, "storeId"), Str(row, kShopTimeKey),
                                        updated))
            break;  // the rows stored so far stay; the rest of this answer is not processed
    }
    // A list on screen shows the packs that just arrived.
    if (!JsonReader::Arr(*doc, "shopData").empty() && OnlineHooks::specialPacksChanged)
        OnlineHooks::specialPacksChanged();
    // The start-up messages wait for the reward cards above, as one more card.
    if (ModalQueue* queue = ModalQueue::Get())
        queue->Enqueue("server messages", [] {
            if (getMsgPopup* popups = getMsgPopup::Instance()) popups->GetMsgPopupTxt();
        });
    return true;
}

void GameParameters::CheckDailyReward() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    SettingsStore& settings = SettingsStore::Shared();
    const std::time_t now = OnlineClock::Now();
    if (settings.HasKey("PlayDate")) {
        auto last = OnlineClock::ParseLocalDateTime(settings.GetString("PlayDate"));
        // A stored time that no longer parses (the format changed) counts as a grant long ago.
        if (last && now - *last < 24 * 60 * 60) return;
    }
    settings.SetString("PlayDate", OnlineClock::LocalDateTime(now));
    gc->RewardDailyBonus();
}

}  // namespace brenvik
