// The game-parameter chain and the analytics channel against a loopback server.
#include <gtest/gtest.h>

#include <mutex>

#include "online_harness.h"
#include "platform/app_paths.h"
#include "platform/games_service.h"
#include "platform/json_reader.h"

namespace brenvik {
namespace {

// Each server test builds an OnlineGame, registers its routes, calls StartConnectivityCheck and
// Drain, and then reads the outcome from static GameController prices, popups, settings, messages
// and catalogue rows. The chain runs ping, address, country and then parameters, and the answer
// below feeds prices, both rewards, messages and the catalogue. Handlers run on server threads, so
// what they record sits behind a mutex. The last test needs no server: it sets the clock and calls
// CheckDailyReward directly.
const char* kAnswer = R"J({"parData":[{"hintCoins":20,"adCoins":15,"multLtrHintCoins":40,"wordHintCoins":30,
  "oneTimeRew":200,"dailyRew":25,"adFreq":2}],
  "msgData":[{"messId":"1","messType":"S","messTitle":"Hi","messBody":"Welcome","messOrder":"1","messGeo":"DE"},
             {"messId":"2","messType":"L","messTitle":"Lv","messBody":"Level tip","messOrder":"1","messGeo":"DE"}],
  "shopData":[{"itemId":5,"itemName":"Sea Life","itemDesc":"Fish","itemType":"S","itemPrice":"0","itemCnt":"1",
               "storeId":"sea","date_format(insTime,'%Y-%m-%d %T')":"2026-11-30 12:00:00","itemImage":""}]})J";

struct Recorder {
    std::mutex mutex;
    std::vector<httplib::Headers> paramHeaders;
    std::vector<std::string> events;
    int setTkn = 0;
    // The test reads copies taken under the lock the handlers write under (their answers
    // reach it through sockets, which order nothing for the thread sanitizer).
    template <typename T>
    T Read(const T& field) {
        std::lock_guard lock(mutex);
        return field;
    }
};

// Answers the three look-ups that come before the parameter request: reachability, the public
// address as plain text, and the country for that address.
void ServeOutside(test::HttpTestServer& s) {
    s.server.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    s.server.Get("/ip", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("203.0.113.9", "text/plain");
    });
    // The path ends in the very text that /ip returns, so the country is found only if the client
    // carries the first answer into the second request.
    s.server.Get("/geo/203.0.113.9", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"countryCode":"DE","country":"Germany"})", "application/json");
    });
}

// getGameParameters answers kAnswer and keeps the headers of each request.
void ServeParameters(test::HttpTestServer& s, Recorder& rec) {
    s.server.Get("/api/getGameParameters", [&rec](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(rec.mutex);
        rec.paramHeaders.push_back(req.headers);
        res.set_content(kAnswer, "application/json");
    });
}

TEST(GameParameters, FirstOnlineStartStoresTheLookupsAppliesTheAnswerAndGrantsBothRewards) {
    Recorder rec;  // outlives the game's server, whose threads may still be answering
    test::OnlineGame g;
    ServeOutside(g.server);
    ServeParameters(g.server, rec);
    g.server.server.Post("/api/saveEvent", [&rec](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(rec.mutex);
        rec.events.push_back(req.body);
        res.set_content(R"({"res":true})", "application/json");
    });
    g.server.server.Post("/api/setTkn", [&rec](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(rec.mutex);
        ++rec.setTkn;
        res.set_content(R"({"res":true})", "application/json");
    });
    g.StartOnline();
    g.Settings().SetString("fcmTkn", "tok-1");
    int coinsBefore = g.game->gc->Coins();
    g.params->StartConnectivityCheck();
    g.Drain();

    EXPECT_EQ(g.Settings().GetString("publicIp"), "203.0.113.9");
    EXPECT_EQ(g.Settings().GetString("country"), "DE");
    ASSERT_EQ(rec.Read(rec.paramHeaders).size(), 1u);
    EXPECT_EQ(rec.Read(rec.paramHeaders)[0].find("maxdate")->second, "01/01/2001 00:00:00");
    EXPECT_EQ(rec.Read(rec.paramHeaders)[0].find("geo")->second, "DE");

    EXPECT_EQ(GameController::amounts().coinCostPerHint, 20);
    EXPECT_EQ(GameController::amounts().coinCostPerMultiHint, 40);
    EXPECT_EQ(GameController::amounts().coinCostPerTargetHint, 30);
    EXPECT_EQ(GameController::amounts().coinsToReward, 15);
    EXPECT_EQ(GameController::amounts().adFreq, 120) << "minutes from the server, seconds in the game";

    // Both rewards, one popup over the other, each with (amount, before, after).
    auto& popups = g.game->views.popups;
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].id, "oneTimeRewPopup");
    const CoinGrant* welcome = popups[0].PayloadOf(kOneTimeRewardPopup);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->amount, 200);
    EXPECT_EQ(welcome->coinsBefore, coinsBefore);
    EXPECT_EQ(welcome->coinsAfter, coinsBefore + 200);
    EXPECT_EQ(popups[1].id, "DailyRewardPopup");
    const CoinGrant* daily = popups[1].PayloadOf(kDailyRewardPopup);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->coinsAfter, coinsBefore + 225);
    EXPECT_EQ(g.game->gc->Coins(), coinsBefore + 225);
    EXPECT_EQ(g.Settings().GetString("oneTimeRew"), "200");
    EXPECT_TRUE(g.Settings().HasKey("PlayDate"));

    // The events went out with the six members in order; the push token was registered once.
    std::vector<std::string> names;
    for (const std::string& body : rec.Read(rec.events)) {
        auto doc = JsonReader::Parse(body);
        ASSERT_TRUE(doc) << body;
        std::vector<std::string> keys;
        for (auto& [k, v] : doc->items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"geo", "uid", "oflid", "ename", "eval", "network"})) << body;
        EXPECT_EQ((*doc)["uid"], "") << "signed out";
        EXPECT_EQ((*doc)["geo"], "DE");
        names.push_back((*doc)["ename"].get<std::string>() + "=" + (*doc)["eval"].get<std::string>());
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "otr=200"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "drw=25"), names.end());
    EXPECT_EQ(rec.Read(rec.setTkn), 1) << "the first start's events register the token once";
    EXPECT_EQ(g.Settings().GetString("isFcmSet"), "true");

    // Messages and catalogue rows; the start-up messages ("S") are on screen.
    ASSERT_EQ(getMsgPopup::getMsgDatas.size(), 2u);
    EXPECT_TRUE(g.messagePanel->activeSelf());
    EXPECT_EQ(g.messages->OpenCount(), 1);
    auto rows = SqlManager::getSqlDataSpecialPacksList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]._itemName, "Sea Life");

    // A second start sends the catalogue's high-water mark, makes no look-ups and grants
    // neither reward again; events no longer register the token.
    g.Sent();
    int setTknBefore = rec.Read(rec.setTkn);
    g.game->views.popups.clear();
    g.params->StartConnectivityCheck();
    g.game->gc->sendEvent("level opened", "R1");
    g.Drain();
    EXPECT_EQ(rec.Read(rec.paramHeaders).back().find("maxdate")->second, "2026-11-30 12:00:00");
    auto sent = g.Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "GET /ip"), 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "POST /api/saveEvent"), 1);
    EXPECT_TRUE(g.game->views.popups.empty());
    EXPECT_EQ(rec.Read(rec.setTkn), setTknBefore);

    // Signed in, events carry the analytics id: random, the same each time, never the player
    // id (the whole sign-in credential, while events travel without one).
    bool signedIn = false;
    GamesService::Shared().Authenticate([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(signedIn);
    g.game->gc->sendEvent("level opened", "R2");
    g.game->gc->sendEvent("level opened", "R3");
    g.Drain();
    const auto events = rec.Read(rec.events);
    ASSERT_GE(events.size(), 2u);
    for (size_t i = events.size() - 2; i < events.size(); ++i) {
        auto doc = JsonReader::Parse(events[i]);
        ASSERT_TRUE(doc);
        EXPECT_EQ((*doc)["uid"], AppPaths::AnalyticsIdentifier());
        EXPECT_NE((*doc)["uid"], GamesService::Shared().LocalPlayerId());
    }
    EXPECT_EQ(AppPaths::AnalyticsIdentifier().size(), 32u);
}

// Every kind of broken answer leaves the built-in prices, grants nothing and stores nothing.
TEST(GameParameters, BrokenAnswersChangeNothing) {
    struct Fault {
        const char* what;
        std::function<void(httplib::Response&)> answer;
        bool serverDown = false;
    };
    const std::vector<Fault> faults = {
        {"server down", nullptr, true},
        {"slow past the timeout",
         [](httplib::Response& res) {
             std::this_thread::sleep_for(std::chrono::milliseconds(1200));
             res.set_content(kAnswer, "application/json");
         }},
        {"truncated answer", [](httplib::Response& res) { res.set_content(std::string(kAnswer).substr(0, 120), "application/json"); }},
        {"malformed JSON", [](httplib::Response& res) { res.set_content("{parData: [}", "application/json"); }},
        {"wrong types",
         [](httplib::Response& res) {
             res.set_content(R"({"parData":[{"hintCoins":"free","oneTimeRew":5}],"msgData":[],"shopData":[]})",
                             "application/json");
         }},
        {"wrong shape", [](httplib::Response& res) { res.set_content(R"({"parData":{"hintCoins":1},"msgData":"x"})", "application/json"); }},
        // Whole or not at all: one parameter short, or none, and nothing of the answer is used.
        {"a parameter missing",
         [](httplib::Response& res) {
             std::string answer = kAnswer;
             const std::string daily = "\"dailyRew\":25,";
             answer.erase(answer.find(daily), daily.size());
             res.set_content(answer, "application/json");
         }},
        {"no parameters", [](httplib::Response& res) { res.set_content(R"({"parData":[],"msgData":[],"shopData":[]})", "application/json"); }},
        {"a portal's page", [](httplib::Response& res) { res.set_content("<html><body>Sign in to the hotel wifi</body></html>", "text/html"); }},
        {"HTTP 500", [](httplib::Response& res) {
             res.status = 500;
             res.set_content(kAnswer, "application/json");
         }},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        test::OnlineGame g;
        ServeOutside(g.server);
        if (f.answer)
            g.server.server.Get("/api/getGameParameters",
                                [&f](const httplib::Request&, httplib::Response& res) { f.answer(res); });
        g.StartOnline();
        WebRequests::Instance().SetTimeouts({1, 0.5});
        if (f.serverDown) WebUrl::Set("http://127.0.0.1:1/api/", "http://127.0.0.1:1/ip", "http://127.0.0.1:1/geo/",
                                      "http://127.0.0.1:1/ping", test::kIvKey, test::kPwdKey);
        int coins = g.game->gc->Coins();
        g.params->StartConnectivityCheck();
        g.Drain();
        EXPECT_EQ(GameController::amounts().coinCostPerHint, 50);
        EXPECT_EQ(GameController::amounts().coinCostPerMultiHint, 100);
        EXPECT_EQ(GameController::amounts().coinCostPerTargetHint, 75);
        EXPECT_EQ(GameController::amounts().adFreq, 180);
        EXPECT_EQ(g.game->gc->Coins(), coins);
        EXPECT_TRUE(g.game->views.popups.empty());
        EXPECT_FALSE(g.Settings().HasKey("oneTimeRew"));
        EXPECT_TRUE(getMsgPopup::getMsgDatas.empty());
        EXPECT_TRUE(SqlManager::getSqlDataSpecialPacksList().empty());
        EXPECT_FALSE(g.params->parametersApplied);
    }
}

// One bad answer on the way to the country never cuts the device off: the address is kept only
// once a geolocation with it found a country, so the next start (here: a second check) looks
// again and gets its parameters.
TEST(GameParameters, ABadEchoOrGeolocationIsLookedUpAgainAtTheNextStart) {
    struct Case {
        const char* what;
        const char* storedBefore;  // "publicIp" of an earlier version, or nullptr
        const char* firstEcho;     // the echo's answer at the first start
        int firstGeoStatus;        // the geolocation's status at the first start
    };
    const Case cases[] = {
        {"a captive portal's page", nullptr, "<html><body>Log in to the hotel wifi</body></html>", 200},
        {"a geolocation that fails", nullptr, "203.0.113.9", 503},
        {"a page stored by an earlier version", "<html>portal</html>", "203.0.113.9", 200},
        {"trailing white space", nullptr, " 203.0.113.9\r\n", 200},
        {"an IPv6 address", nullptr, "2001:db8::9", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Peer {
            std::mutex mutex;
            std::string echo;
            int geoStatus = 200;
            std::vector<std::string> geoAsked;
            int parameters = 0;
        } peer;
        peer.echo = c.firstEcho;
        peer.geoStatus = c.firstGeoStatus;
        test::OnlineGame g;
        g.server.server.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        g.server.server.Get("/ip", [&peer](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(peer.mutex);
            res.set_content(peer.echo, "text/html");
        });
        g.server.server.Get(R"(/geo/(.*))", [&peer](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(peer.mutex);
            peer.geoAsked.push_back(req.matches[1]);
            res.status = peer.geoStatus;
            res.set_content(R"({"countryCode":"DE"})", "application/json");
        });
        g.server.server.Get("/api/getGameParameters", [&peer](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(peer.mutex);
            ++peer.parameters;
            res.set_content(kAnswer, "application/json");
        });
        g.StartOnline();
        if (c.storedBefore) g.Settings().SetString("publicIp", c.storedBefore);
        g.params->StartConnectivityCheck();
        g.Drain();
        const bool firstOk = c.firstGeoStatus == 200 && std::string(c.firstEcho).find('<') == std::string::npos;
        for (const std::string& asked : peer.geoAsked)
            EXPECT_EQ(asked.find_first_of(" \r\n<"), std::string::npos) << "asked for '" << asked << "'";
        if (!firstOk) {
            EXPECT_FALSE(g.Settings().HasKey("publicIp"));
            EXPECT_FALSE(g.Settings().HasKey("country"));
            EXPECT_EQ(peer.parameters, 0);
        }
        {
            std::lock_guard lock(peer.mutex);
            peer.echo = "203.0.113.9";
            peer.geoStatus = 200;
        }
        g.params->StartConnectivityCheck();
        g.Drain();
        const std::string address = g.Settings().GetString("publicIp");
        EXPECT_TRUE(address == "203.0.113.9" || address == "2001:db8::9") << address;
        EXPECT_EQ(g.Settings().GetString("country"), "DE");
        EXPECT_EQ(peer.parameters, firstOk ? 2 : 1);
        EXPECT_TRUE(g.params->parametersApplied);
    }
}

// A country kept from before is all the chain needs: a page an earlier version stored as the
// address is dropped, and neither the echo nor the geolocation is asked again at every start.
TEST(GameParameters, AKnownCountryNeedsNoAddress) {
    Recorder rec;  // outlives the game's server
    test::OnlineGame g;
    ServeOutside(g.server);
    ServeParameters(g.server, rec);
    g.StartOnline();
    g.Settings().SetString("publicIp", "<html>portal</html>");
    g.Settings().SetString("country", "FR");
    g.params->StartConnectivityCheck();
    g.game->gc->sendEvent("level opened", "R1");
    g.Drain();
    auto sent = g.Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "GET /ip"), 0);
    EXPECT_FALSE(g.Settings().HasKey("publicIp"));
    ASSERT_EQ(rec.Read(rec.paramHeaders).size(), 1u);
    EXPECT_EQ(rec.Read(rec.paramHeaders)[0].find("geo")->second, "FR");
}

TEST(GameParameters, TheDailyRewardWaitsTwentyFourHours) {
    test::OnlineGame g;
    g.Build();
    GameController::Amounts amounts = GameController::amounts();
    amounts.dailyRew = 25;
    GameController::SetAmounts(amounts);
    std::tm tm{};
    tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = 20, tm.tm_hour = 20, tm.tm_isdst = -1;
    std::time_t evening = std::mktime(&tm);
    OnlineClock::SetNowForTests(evening);
    g.params->CheckDailyReward();
    EXPECT_EQ(g.game->views.popups.size(), 1u) << "no grant stored yet: granted";
    OnlineClock::SetNowForTests(evening + 13 * 3600);  // 09:00 the next morning
    g.params->CheckDailyReward();
    EXPECT_EQ(g.game->views.popups.size(), 1u);
    OnlineClock::SetNowForTests(evening + 24 * 3600);  // 20:00 the next day
    g.params->CheckDailyReward();
    EXPECT_EQ(g.game->views.popups.size(), 2u);
    // A stored time that no longer parses counts as long ago.
    g.Settings().SetString("PlayDate", "24.12.2026 20:00");
    g.params->CheckDailyReward();
    EXPECT_EQ(g.game->views.popups.size(), 3u);
}

}  // namespace
}  // namespace brenvik
