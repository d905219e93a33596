#pragma once
// The running game, for the targets that feed it what a player or the server sends: headless,
// on the small play-field catalogue, offline (nothing leaves the process), built once per
// process. Every input goes to the same game, as a long session's would. Frames run without
// drawing (drawing is most of a frame's cost); a target draws once what its input put on the
// screen (Draw), so that hostile text is laid out and rendered too.
#include <memory>

#include "app/headless_game.h"
#include "fuzz_support.h"
#include "platform/settings_store.h"
#include "online/game_parameters.h"
#include "online/online_startup.h"
#include "online/server_messages.h"
#include "online/sql_manager.h"
#include "shell/popup_manager.h"

namespace brenvik::fuzz {

inline Engine* HeadlessGame() {
    static std::unique_ptr<brenvik::HeadlessGame> game = [] {
        brenvik::HeadlessGame::Options o;
        o.name = "fuzz-game";  // its data folder beside the scratch folder, removed at exit
        o.roots = {std::filesystem::path(BRENVIK_FIXTURES) / "playfield_small"};
        o.width = 540;
        o.height = 960;
        auto g = std::make_unique<brenvik::HeadlessGame>(o);
        if (!g->ok()) return std::unique_ptr<brenvik::HeadlessGame>();
        g->engine().StepFixed();
        g->engine().SetDrawEveryFrame(false);
        return g;
    }();
    return game ? &game->engine() : nullptr;
}

// n frames of game time, each lasting seconds (a long frame runs an animation to its end
// at once, as on a device that stalled).
inline void Frames(Engine& engine, int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.Step(seconds);
}

// One frame drawn in full.
inline void Draw(Engine& engine) { engine.DrawFull(); }

// Closes what an input opened (popups, server messages, the push panel) and lets the
// closing run, so that nothing piles up over a long fuzzing session.
inline void CloseWhatIsOpen(Engine& engine) {
    Draw(engine);
    bool closing = false;
    if (getMsgPopup* m = getMsgPopup::Instance())
        for (int open = m->OpenCount(); open > 0; --open, closing = true) m->Dismiss();
    if (OnlineStartup* s = OnlineStartup::Instance()) s->dismiss_fcmMsgPopupPanel();
    PopupManager* popups = PopupManager::Instance();
    for (int i = 0; popups && i < 16 && popups->CloseActivePopup(); ++i) closing = true;
    Frames(engine, closing ? 2 : 1, closing ? 0.3 : 1.0 / 60.0);
}

// A "getGameParameters" answer applied by the running game, as at a first start: the
// catalogue table, the run's server messages and the reward records start empty each time.
inline void ApplyParametersAnswer(Engine& engine, const std::string& body) {
    std::error_code ec;
    std::filesystem::remove(SqlManager::DatabasePath(), ec);
    SqlManager::CreateTable();
    getMsgPopup::getMsgDatas.clear();
    SettingsStore::Shared().DeleteKey("oneTimeRew");
    SettingsStore::Shared().DeleteKey("PlayDate");
    if (GameParameters* params = GameParameters::Instance()) params->ApplyParameters(body);
    Frames(engine, 1);
}

}  // namespace brenvik::fuzz
