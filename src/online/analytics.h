#pragma once
// The analytics channel: every event the game controller raises is posted to the server's
// "saveEvent" with the player's country, ids and an online flag. Each event runs its own
// chain (public address and country when not stored yet); a failed step drops the event.
// Before the first event that goes out, the push token is registered with the server
// ("setTkn") until the server has accepted one.
#include <string>

#include "core/game_views.h"
#include "online/online_component.h"

namespace brenvik {

class Analytics : public OnlineComponent<Analytics>, public IEventSender {
public:
    void sendEvent(const std::string& eventName, const std::string& eventValue) override;
    void getCountryByIP(const std::string& ipaddress, const std::string& eventName,
                        const std::string& eventValue);
    void SendAnalyticData(const std::string& geo, const std::string& userId, const std::string& uniID,
                          const std::string& eventName, const std::string& eventValue,
                          const std::string& network);
    // Registers the stored push token with the server (one request at a time).
    void setTkn();

    // The compact body: six string members in the order geo, uid, oflid, ename, eval, network.
    static std::string EventBody(const std::string& geo, const std::string& userId,
                                 const std::string& uniID, const std::string& eventName,
                                 const std::string& eventValue, const std::string& network);

private:
    bool registeringToken_ = false;  // a setTkn request is in flight
};

}  // namespace brenvik
