#include "e2e/online_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#include <map>
#include <sstream>
#include <tuple>

#include "platform/file_util.h"

namespace brenvik::e2e {
namespace fs = std::filesystem;
namespace {

std::string SmallAssets() { return (fs::path(BRENVIK_FIXTURES) / "core_small").string(); }

// Time-outs short enough that a hung answer costs a second, not half a minute.
const char* kClientExtra = R"({"requestTimeout": 1, "connectTimeout": 1})";

std::optional<std::array<int, 3>> PositionOf(const std::string& text) {
    std::array<int, 3> p{};
    char c1 = 0, c2 = 0;
    std::istringstream in(text);
    if (!(in >> p[0] >> c1 >> p[1] >> c2 >> p[2]) || c1 != ',' || c2 != ',') return std::nullopt;
    return p;
}

std::array<int, 3> NextOf(const Json& state) {
    return {state["next"][0].get<int>(), state["next"][1].get<int>(), state["next"][2].get<int>()};
}

// The player's row from `admin players list`: "ID ... coins N\tlevel M (p,c,l)".
std::optional<StoredRow> RowOf(const GameServer& server, const std::string& player) {
    std::istringstream lines(server.Admin("players list"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(player + "\t", 0) != 0) continue;
        size_t coins = line.find("\tcoins ");
        size_t open = line.find('(', coins), close = line.find(')', open);
        if (coins == std::string::npos || open == std::string::npos || close == std::string::npos)
            return std::nullopt;
        return StoredRow{std::stoi(line.substr(coins + 7)), line.substr(open + 1, close - open - 1)};
    }
    return std::nullopt;
}

std::string PlayerOf(const fs::path& data) {
    auto account = ReadFile(data / "data" / "account.json");
    if (!account) return "";
    auto doc = JsonReader::Parse(*account);
    if (!doc || !doc->is_object()) return "";
    return JsonReader::Str(*doc, "playerId");
}

}  // namespace

std::string CaseTestName(const OnlineCase& c) {
    std::string name;
    bool upper = true;
    for (const char* p = c.name; *p && *p != ':'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

std::string StartUp(bool startRewards) { return "tick 8\n" + (startRewards ? TakeFirstStartRewards() : ""); }

std::string PlayLevel(std::initializer_list<const char*> words) {
    std::string s = "play\ntick 0.5\n";
    for (const char* w : words) s += std::string("select ") + w + "\n";
    return s + FinishShareStep() + "tick 1\ntap CloseButton\ntick 2\n";
}

std::string PlayLevels(int from, int n) {
    std::string s;
    for (int i = from; i < from + n && i < static_cast<int>(kLevelWords.size()); ++i) {
        s += "play\ntick 0.5\n";
        for (const char* w : kLevelWords[i]) s += std::string("select ") + w + "\n";
        s += FinishShareStep() + "tick 1\ntap CloseButton\ntick 2\n";
    }
    return s;
}

void RunOnlineCase(const OnlineCase& c) {
    GameServer server("--no-seed");
    REQUIRE_SERVER(server);
    for (const std::string& a : c.admin) server.Admin(a);
    // The server holds back catalogue rows of the current second (a device that asked in that
    // second would miss rows added later in it): a game started at once would see none.
    if (!c.admin.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (const char* p : {"params set oneTimeRew ", "params set dailyRew "})
        server.Admin(p + std::to_string(p[11] == 'o' ? kWelcomeGift : kDailyBonus));

    auto url = JsonReader::Parse(ReadFile(server.clientJson).value_or("{}"));
    ASSERT_TRUE(url && url->is_object());
    std::string api = JsonReader::Str(*url, "api");  // http://127.0.0.1:PORT/api/
    int port = std::stoi(api.substr(api.rfind(':') + 1));
    test::FaultProxy proxy("127.0.0.1", port);
    ScopedTempDir root("brenvik-cases-e2e");
    const fs::path clientJson = root.path / "client.json";
    ASSERT_TRUE(proxy.WriteClientJson(server.clientJson, clientJson.string(), kClientExtra));

    CaseResult result;
    std::string player;
    // What no later run may lose: per device, the furthest position and the most coins it
    // ended a run with (a reinstall starts again from the server's copy).
    std::map<std::string, std::pair<std::array<int, 3>, int>> kept;
    for (size_t i = 0; i < c.runs.size(); ++i) {
        const CaseRun& run = c.runs[i];
        SCOPED_TRACE("run " + std::to_string(i + 1) + " on device " + run.device);
        fs::path data = root.path / run.device;
        if (run.reinstall) {
            fs::remove_all(data / "data");
            fs::remove_all(data / "cache");
            kept.erase(run.device);
        }
        fs::create_directories(data / "data");
        // One player on every device: the games-service account comes along.
        if (!player.empty() && !fs::exists(data / "data" / "account.json")) {
            ASSERT_TRUE(fs::copy_file(root.path / "account.json", data / "data" / "account.json"));
        }
        const std::optional<StoredRow> rowBefore = result.row;

        proxy.SetFaults(run.faults);
        std::vector<std::string> args = {"--data-dir", data.string(), "--assets", SmallAssets(), "--seed", "5"};
        if (run.offline) args.push_back("--offline");
        else args.insert(args.end(), {"--online", clientJson.string()});
        RunResult r = RunScript(run.script + "tick 1\nstate\n", args);
        EXPECT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors()) << r.errors;
        if (player.empty() && !(player = PlayerOf(data)).empty())
            fs::copy_file(data / "data" / "account.json", root.path / "account.json");
        // The server's copy never moves backwards.
        std::optional<StoredRow> row = RowOf(server, player);
        if (row && !result.row) result.row = row;
        if (row && result.row) {
            EXPECT_GE(PositionOf(row->level), PositionOf(result.row->level)) << "the server lost a level";
            result.row = row;
        }
        if (!r.States().empty()) {
            const Json s = r.States().back();
            auto& [position, coins] = kept[run.device];
            EXPECT_GE(NextOf(s), position) << "a completed level was lost on the device";
            EXPECT_GE(s["coins"].get<int>(), coins) << "coins were lost on the device";
            if (s["online"]["restore"] == "done" && rowBefore) {
                EXPECT_GE(NextOf(s), PositionOf(rowBefore->level).value_or(std::array<int, 3>{}))
                    << "the cloud copy was read, yet the device is behind it";
            }
            position = std::max(position, NextOf(s));
            coins = std::max(coins, s["coins"].get<int>());
        }
        result.runs.push_back(std::move(r));
    }
    result.proxyLog = proxy.Log();
    proxy.Stop();
    ASSERT_FALSE(player.empty()) << "no run made the player's account";

    const std::string log = ::testing::PrintToString(result.proxyLog);
    ASSERT_FALSE(result.runs.empty() || result.runs.back().States().empty());
    const Json s = result.runs.back().States().back();
    EXPECT_EQ(s["coins"], c.end.coins) << log;
    EXPECT_EQ(NextOf(s), c.end.next) << log;
    // Which popups, not their order: the order is the popup queue's business.
    std::vector<std::string> popups = s["popups"].get<std::vector<std::string>>(), expected = c.end.popups;
    std::sort(popups.begin(), popups.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(popups, expected);
    EXPECT_EQ(s["online"]["restore"], c.end.restore) << log;
    EXPECT_EQ(result.row.has_value(), c.end.row.has_value()) << log;
    if (result.row && c.end.row) {
        EXPECT_EQ(result.row->coins, c.end.row->coins) << log;
        EXPECT_EQ(result.row->level, c.end.row->level) << log;
    }
    if (c.check) c.check(result);
}

}  // namespace brenvik::e2e
