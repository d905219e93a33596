#pragma once
// The online flows end to end as a table: each case is a few starts of the real game, on one
// or more devices of the same player, against a real brenvik-server behind the fault proxy,
// and states what the server stores and what the game shows afterwards.
//
// Every case also checks the property the online side exists for: no completed level, coin
// earned or reward paid is ever lost, on the device or on the server.
//
// A row: a name, the runs (device, faults, script) and the expected end. The scripts use the
// helpers below; the fixture is tests/fixtures/core_small (levels h-cats, h-teab, s-dogs of
// pack 0 and l-one of pack 1; 100 coins to start; categories pay 10, 5 and 20 coins) and the
// server pays oneTimeRew kWelcomeGift and dailyRew kDailyBonus.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/driver_helpers.h"
#include "e2e/game_server.h"
#include "support/fault_proxy.h"

namespace brenvik::e2e {

inline constexpr int kStartCoins = 100;
inline constexpr int kWelcomeGift = 100;
inline constexpr int kDailyBonus = 20;

// One start of the game.
struct CaseRun {
    std::string device = "A";  // each device has its own data folder; all are one player
    std::string script;        // driver lines; a `state` is added at the end
    std::vector<test::Fault> faults = {};  // what the proxy does meanwhile
    bool reinstall = false;    // the device's data is wiped first (the player's account stays)
    bool offline = false;      // started with --offline
};

// The server's stored copy of the player's progress.
struct StoredRow {
    int coins = 0;
    std::string level;  // "p,c,l"
};

struct CaseEnd {
    std::optional<StoredRow> row;  // nullopt: the server stores no progress for the player
    int coins = 0;                 // the game's coins at the end of the last run
    std::array<int, 3> next{};     // its next-level position
    std::vector<std::string> popups = {};  // the popups open then, in any order
    std::string restore;           // online.restore
};

struct CaseResult;

struct OnlineCase {
    const char* name;
    std::vector<CaseRun> runs;
    CaseEnd end;
    // Admin commands for the server before the first run (content, parameters).
    std::vector<std::string> admin = {};
    // More checks of this case.
    std::function<void(const CaseResult&)> check = nullptr;
};

struct CaseResult {
    std::vector<RunResult> runs;  // in the order of the case's runs
    std::vector<std::string> proxyLog;
    std::optional<StoredRow> row;
};

// The case's name as a test name: its words in CamelCase up to the first ":".
std::string CaseTestName(const OnlineCase& c);

// Runs one case (the caller adds SCOPED_TRACE); failures are reported with gtest.
void RunOnlineCase(const OnlineCase& c);

// Script pieces.
// Waits for the start-up requests; startRewards: also takes the reward popups of a device's
// first start of the day.
std::string StartUp(bool startRewards);
// From the home screen, plays the next level with these words and closes its popup.
std::string PlayLevel(std::initializer_list<const char*> words);
// The words of the fixture's levels in catalogue order.
inline const std::vector<std::vector<const char*>> kLevelWords = {
    {"cats", "sat"}, {"tea", "bat", "ate", "eat"}, {"dogs", "god", "dog"}, {"one"}};
// Plays the next n levels from the home screen.
std::string PlayLevels(int from, int n);

}  // namespace brenvik::e2e
