#include "app/online_commands.h"

#include "app/script_driver.h"
#include "online/game_parameters.h"
#include "online/online_startup.h"
#include "online/shown_messages.h"
#include "online/sign_in.h"
#include "online/special_packs.h"
#include "platform/settings_store.h"
#include "platform/web_requests.h"

namespace brenvik {

void RegisterOnlineCommands(ScriptDriver& driver) {
    driver.AddStateWriter([](Json& state) {
        Json online = Json::object();
        GameParameters* params = GameParameters::Instance();
        OnlineStartup* startup = OnlineStartup::Instance();
        online["connected"] = (params && params->connected) || (startup && startup->connected);
        online["signedIn"] = SignIn::isLoggedIn;
        online["token"] = !SignIn::token.empty();
        online["country"] = SettingsStore::Shared().GetString("country");
        online["requests"] = WebRequests::Instance().TakeSentLog();
        Json messages = Json::array();
        for (const ShownMessage& m : ShownMessages::Take()) messages.push_back(Json::array({m.type, m.title, m.body}));
        online["messages"] = std::move(messages);
        state["online"] = std::move(online);
        Json packs = Json::array();
        if (SpecialPacks* sp = SpecialPacks::Instance())
            for (const auto& entry : sp->entries) packs.push_back(entry.row._itemName);
        state["specialPacks"] = std::move(packs);
    });
}

}  // namespace brenvik
