#include "app/online_commands.h"

#include <chrono>

#include "app/script_driver.h"
#include "online/cloud_progress.h"
#include "online/daily_puzzle.h"
#include "online/game_parameters.h"
#include "online/online_startup.h"
#include "online/shown_messages.h"
#include "online/sign_in.h"
#include "online/downloadable_packs.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/web_requests.h"
#include "shell/downloadable_pack_list_view.h"

namespace brenvik {

namespace {

// The entries of "specialpacks" with what the device holds of each pack.
Json SpecialPackList() {
    Json list = Json::array();
    SpecialPacks* sp = SpecialPacks::Instance();
    if (!sp) return list;
    SpecialPackListView* view = SpecialPackListView::Instance();
    const std::vector<std::string> statuses = view ? view->StatusTexts() : std::vector<std::string>{};
    for (size_t i = 0; i < sp->entries.size(); ++i) {
        const SpecialPacks::ListEntry& entry = sp->entries[i];
        const SpecialPacks::PackProgress progress = sp->Progress(entry.folder);
        list.push_back({{"name", entry.row._itemName},
                        {"picture", entry.picture != nullptr},
                        {"downloaded", progress.downloaded},
                        {"downloading", sp->IsDownloading(entry.folder)},
                        {"levels", progress.levels},
                        {"completed", progress.completed},
                        {"status", i < statuses.size() ? statuses[i] : std::string()}});
    }
    return list;
}

}  // namespace

void RegisterOnlineCommands(ScriptDriver& driver) {
    // One frame at the pace of real time: it waits a frame's time, less when an answer from the
    // network arrives sooner.
    auto realTimeFrame = [&driver]() -> std::optional<std::string> {
        const double step = driver.engine().clock().fixedStep();
        WebRequests::Instance().WaitForCompletion(step);
        return driver.Tick(step);
    };
    // `wait S`: S seconds of frames at the pace of real time, so that what arrives from the
    // network on its own (a push message on the long poll) can arrive; `tick` only waits for
    // requests the game has sent.
    driver.AddCommand("wait", [realTimeFrame](const ScriptDriver::Args& a) -> std::optional<std::string> {
        auto seconds = a.size() == 1 ? ScriptDriver::ParseNumber(a[0]) : std::nullopt;
        if (!seconds || *seconds < 0 || *seconds > 600) return "usage: wait SECONDS (0 to 600)";
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(*seconds);
        while (std::chrono::steady_clock::now() < end)
            if (auto error = realTimeFrame()) return error;
        return std::nullopt;
    });
    // `await NAME [S]`: frames at the pace of real time until a tap on the button NAME would
    // land, for what opens once the network has answered (the first start's reward popups);
    // an error after S seconds (10 by default) says why the tap still would not land.
    driver.AddCommand("await", [&driver, realTimeFrame](const ScriptDriver::Args& a) -> std::optional<std::string> {
        static const char* usage = "usage: await BUTTON [SECONDS (0 to 600)]";
        if (a.empty() || a.size() > 2) return usage;
        const std::string limit = a.size() == 2 ? a[1] : "10";
        auto seconds = ScriptDriver::ParseNumber(limit, 0, 600);
        if (!seconds) return usage;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(*seconds);
        for (;;) {
            auto why = driver.WhyNotTappable(a[0]);
            if (!why) return std::nullopt;
            if (std::chrono::steady_clock::now() >= end)
                return "await " + a[0] + ": not tappable after " + limit + " s: " + *why;
            if (auto error = realTimeFrame()) return error;
        }
    });

    driver.AddStateWriter([](Json& state) {
        Json online = Json::object();
        GameParameters* params = GameParameters::Instance();
        OnlineStartup* startup = OnlineStartup::Instance();
        online["connected"] = (params && params->connected) || (startup && startup->connected);
        online["parameters"] = params && params->parametersApplied;
        online["signedIn"] = SignIn::isLoggedIn;
        online["token"] = !SignIn::token.empty();
        online["country"] = SettingsStore::Shared().GetString("country");
        CloudProgress* cloud = CloudProgress::Instance();
        online["restore"] = CloudProgress::RestoreStateText(cloud ? cloud->restore() : CloudProgress::RestoreState::None);
        online["requests"] = WebRequests::Instance().TakeSentLog();
        Json messages = Json::array();
        for (const ShownMessage& m : ShownMessages::Take()) messages.push_back(Json::array({m.type, m.title, m.body}));
        online["messages"] = std::move(messages);
        state["online"] = std::move(online);
        Json packs = Json::array();
        if (SpecialPacks* sp = SpecialPacks::Instance())
            for (const auto& entry : sp->entries) packs.push_back(entry.row._itemName);
        state["specialPacks"] = std::move(packs);
        state["specialPackList"] = SpecialPackList();
        DailyPuzzle* daily = DailyPuzzle::Instance();
        state["daily"] = {{"available", daily && daily->isDataExist}, {"completed", daily && daily->IsCompleted()}};
    });
}

}  // namespace brenvik
