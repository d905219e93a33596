#pragma once
// The game-parameter chain of the game controller: once its connectivity check reports
// connected, the public address and the country (looked up until a geolocation succeeds, then
// kept in the settings; see PublicAddress), then the parameters of that country: prices, rewards, the ad
// interval, new catalogue rows and server messages. The one-time and the daily reward are
// granted when the answer arrives.
//
// An answer that does not parse, lacks one of the seven parameters, or whose members have the
// wrong types, changes nothing (no reward is granted or marked as paid) and is logged; the
// built-in values then stay for the run. A price or reward below 0 (it would
// add coins when spent, or take them as a reward) is refused on its own, logged, and the
// built-in value stays.
#include <string>

#include "core/game_views.h"
#include "online/online_component.h"

namespace brenvik {

class GameParameters : public OnlineComponent<GameParameters>, public IConnectivityCheck {
public:
    // IConnectivityCheck: started when the game controller is created.
    void StartConnectivityCheck() override;

    void getIP();
    // The country of address (the public one, checked), or the stored country.
    void getCountryFromIp(const std::string& address);
    void getGameParam(const std::string& countryCD);
    // Applies a "getGameParameters" answer; false (nothing changed) when it is malformed.
    bool ApplyParameters(const std::string& body);
    // Grants the daily reward when none was granted in the last 24 hours.
    void CheckDailyReward();

    // The high-water mark sent when the catalogue is empty.
    static constexpr const char* kNoCatalogueDate = "01/01/2001 00:00:00";

    bool connected = false;        // the check reported connected
    bool parametersApplied = false;  // an answer was applied in this run
};

}  // namespace brenvik
