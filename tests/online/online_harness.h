#pragma once
// A game controller on the small fixture catalogue with the online components beside it, a
// fresh data folder and a loopback server that plays the game server: each test registers the
// answers (and faults) it needs on `server`.
#include <chrono>
#include <memory>

#include "core/core_harness.h"
#include "online/analytics.h"
#include "online/cloud_progress.h"
#include "online/daily_puzzle.h"
#include "online/game_parameters.h"
#include "online/online_clock.h"
#include "online/online_hooks.h"
#include "online/server_messages.h"
#include "online/sign_in.h"
#include "online/downloadable_packs.h"
#include "online/sql_manager.h"
#include "online/web_url.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "platform/web_requests.h"
#include "support/http_test_server.h"

namespace brenvik::test {

inline const std::string kIvKey = "0123456789abcdefghijklmnopqrstuv";
inline const std::string kPwdKey = "Qz7!ab";

struct OnlineGame {
    TempDir dir;
    HttpTestServer server;
    std::unique_ptr<Game> game;
    GameParameters* params = nullptr;
    Analytics* analytics = nullptr;
    SignIn* signIn = nullptr;
    CloudProgress* cloud = nullptr;
    DailyPuzzle* daily = nullptr;
    SpecialPacks* packs = nullptr;
    getMsgPopup* messages = nullptr;
    GameObject* messagePanel = nullptr;

    OnlineGame() {
        AppPaths::SetDataDir(dir.path);
        SignIn::Reset();
        getMsgPopup::getMsgDatas.clear();
        OnlineHooks::isSpecOrDaily = false;
        WebRequests::Instance().TakeSentLog();
    }
    // The order matters: requests still in flight report while the server is up and the components
    // exist, then the scene is cleared, and only then does the server stop. The data folder is
    // unset here because `dir` is destroyed after this body. The null check covers a test that
    // never called Build.
    ~OnlineGame() {
        Drain();
        if (game && game->scene) game->scene->Clear();
        server.Stop();
        WebUrl::Clear();
        WebRequests::Instance().SetOffline(true);
        WebRequests::Instance().SetTimeouts({});
        OnlineClock::SetNowForTests(std::nullopt);
        AppPaths::SetDataDir({});
    }

    // Starts the server and points the game's settings at it (online), then builds the game.
    void StartOnline() {
        server.Start();
        // The addresses and keys are set before Build adds the components, so whatever a component
        // does on being added already sees the test server.
        WebUrl::Set(server.Url("/api/"), server.Url("/ip"), server.Url("/geo/"), server.Url("/ping"), kIvKey,
                    kPwdKey);
        WebRequests::Instance().SetOffline(false);
        Build();
    }
    void Build() {
        game = std::make_unique<Game>(dir.path / "save");
        Scene& scene = *game->scene;
        GameObject& online = scene.CreateObject("Online");
        params = &online.AddComponent<GameParameters>();
        analytics = &online.AddComponent<Analytics>();
        signIn = &online.AddComponent<SignIn>();
        cloud = &online.AddComponent<CloudProgress>();
        daily = &online.AddComponent<DailyPuzzle>();
        packs = &online.AddComponent<SpecialPacks>();
        messages = &online.AddComponent<getMsgPopup>();
        messagePanel = &scene.CreateObject("MessagePanel");
        messagePanel->SetActive(false);
        messages->GetMsgPopupPanel = messagePanel;
        // Needs the data folder that the constructor has set.
        SqlManager::CreateTable();
        game->gc->eventSender = analytics;
        game->gc->connectivityCheck = params;
    }

    // Frames until every request has reported (game time moves on meanwhile).
    void Drain(double limitSeconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        WebRequests& web = WebRequests::Instance();
        while (web.InFlight() > 0 && std::chrono::steady_clock::now() < end) {
            web.WaitForCompletion(0.02);
            Frames(1);
        }
        Frames(1);
        test::HttpTestServer::Settle();
    }
    void Frames(int n) {
        for (int i = 0; i < n && game; ++i) {
            game->scene->clock().AdvanceFixed();
            Scene::SetCurrent(game->scene.get());
            WebRequests::PollShared();
            game->scene->Update();
        }
    }
    std::vector<std::string> Sent() { return WebRequests::Instance().TakeSentLog(); }
    SettingsStore& Settings() { return SettingsStore::Shared(); }
};

}  // namespace brenvik::test
