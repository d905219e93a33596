// The game's API over loopback, with the envelopes the game reads, on every storage back end.
#include <gtest/gtest.h>
#include <zip.h>

#include <nlohmann/json.hpp>

#include "content_admin.h"
#include "crypto.h"
#include "test_server.h"

namespace brenvik::server::testing {
namespace {

using Json = nlohmann::json;

// The blob with the low half of the IV's last byte flipped: a one-block credential then
// decrypts to a last byte of 0x0C or more, which is never valid padding there.
std::string BadPadding(std::string blob) {
    char& last = blob.back();
    const char* digits = "0123456789ABCDEF";
    last = digits[15 - (std::string(digits).find(last))];
    return blob;
}

// Each TEST_P below runs once per storage back end, and gtest builds a new fixture for every run,
// so no test sees rows, tokens or clock changes left by another. The helpers make credentials,
// sign in, save and load; the tests then look at the answers and, through server->ctx(), at what
// was really stored.
class Api : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        BRENVIK_REQUIRE_BACKEND(GetParam());
        server = std::make_unique<TestServer>(GetParam(), [](ServerSettings& s) {
            // TokenRules counts on this value: it moves the clock by 2 * 3600 seconds to land
            // exactly on the end of a token's life.
            s.tokenHours = 2;
            s.defaultCountry = "NO";
            // One range of each notation: a prefix, a first-last pair and an IPv6 prefix.
            // OutsideServices probes them, and expects defaultCountry for an address that lies in
            // none.
            s.geo = {{"203.0.113.0/24", "DE"}, {"198.51.100.10-198.51.100.20", "FR"},
                     {"2001:db8::/32", "JP"}};
        });
    }

    // Encrypts with the key of the running server, so the server can open the result. The IV is
    // fresh on each call, so equal texts give different credentials.
    std::string Cred(const std::string& plain) { return EncryptBlob(plain, server->settings().ivKey); }
    // The form is id, colon, the same id, a platform letter, then pwdKey. "p1" gives "p1:p1a" plus
    // the key, and "a:b" gives "a:b:a:ba" plus the key, which is why the first colon alone can't
    // be used to split it.
    std::string SignInCred(const std::string& player) {
        return Cred(player + ":" + player + "a" + server->settings().pwdKey);
    }
    // A request that got no answer is recorded as a failure and gives a null Json, so the caller's
    // comparisons fail too instead of reading through an empty result. Parsing runs with
    // exceptions off, so a body that isn't JSON is reported together with its text.
    Json Body(const httplib::Result& r) {
        EXPECT_TRUE(r) << "no answer";
        if (!r) return Json();
        Json j = Json::parse(r->body, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << r->body;
        return j;
    }
    std::string SignIn(const std::string& player) {
        auto c = server->Client();
        auto r = c.Post("/api/authenticate", httplib::Params{{"cred", SignInCred(player)}});
        Json j = Body(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(j["res"], true);
        // An answer object without a Token gives the empty string, which callers can test for.
        return j.value("Token", "");
    }
    // Numbers are passed as text, just as they travel in the form. The raw result is returned, not
    // its parsed body, so that a test can check the HTTP status as well.
    httplib::Result Save(const std::string& token, const std::string& userid, const std::string& coins,
                         const std::string& num, const std::string& level) {
        return server->Client().Post("/api/saveProgress", httplib::Params{{"token", token},
                                                                          {"userid", userid},
                                                                          {"coincnt", coins},
                                                                          {"currlevelnum", num},
                                                                          {"currlevel", level}});
    }
    // Here token and userid travel as request headers, while Save sends them as form fields.
    Json Load(const std::string& token, const std::string& userid) {
        return Body(server->Client().Get("/api/getProgress", {{"token", token}, {"userid", userid}}));
    }

    std::unique_ptr<TestServer> server;
};

TEST_P(Api, SignInGivesATokenThatCarriesProgress) {
    std::string token = SignIn("p1");
    EXPECT_EQ(token.size(), 32u);  // 128 bits in hexadecimal
    EXPECT_NE(SignIn("p1"), token);  // every sign-in issues a fresh one

    // No progress yet: zeros and "0".
    EXPECT_EQ(Load(token, "p1"), Json::parse(R"({"res":true,"response":{"playerID":"p1","coinCnt":0,
              "currLevelNum":0,"currLevel":"0"}})"));
    auto r = Save(token, "p1", "340", "17", "0,1,4");
    EXPECT_EQ(Body(r), Json::parse(R"({"res":true,"response":{"playerID":"p1","coinCnt":340,
              "currLevelNum":17,"currLevel":"0,1,4"}})"));
    EXPECT_EQ(Load(token, "p1"), Json::parse(R"({"res":true,"response":{"playerID":"p1","coinCnt":340,
              "currLevelNum":17,"currLevel":"0,1,4"}})"));
    // The token is stored hashed, never as it was given.
    auto rows = server->ctx().db->Query("SELECT hash FROM tokens");
    for (const Row& row : rows) EXPECT_NE(row.Text(0), token);
    // Two sign-ins: one player, seen at the second; two tokens; two sign-ins that day.
    EXPECT_EQ(rows.size(), 2u);
    auto players = server->ctx().players.List(10);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].id, "p1");
    EXPECT_EQ(server->ctx().players.SignInsPerDay(1),
              (std::vector<std::pair<std::string, long long>>{{"2025-12-24", 2}}));
}

TEST_P(Api, TokenRules) {
    std::string a = SignIn("alice");
    std::string b = SignIn("bob");
    ASSERT_EQ(Body(Save(b, "bob", "5", "2", "0,0,1"))["res"], true);

    // Another player's id in "userid" changes nothing of theirs: the token names the player.
    ASSERT_EQ(Body(Save(a, "bob", "999", "50", "1,2,3"))["res"], true);
    EXPECT_EQ(Load(b, "bob")["response"]["coinCnt"], 5);
    EXPECT_EQ(Load(a, "bob")["response"]["playerID"], "alice");
    EXPECT_EQ(Load(a, "bob")["response"]["coinCnt"], 999);

    const Json refused = Json::parse(R"({"res":false,"response":"10002"})");
    auto check = [&](const Json& j, const char* why) {
        EXPECT_EQ(j["res"], refused["res"]) << why;
        EXPECT_EQ(j["response"], refused["response"]) << why;
    };
    auto unknown = Save("00112233445566778899AABBCCDDEEFF", "alice", "1", "1", "0");
    EXPECT_EQ(unknown->status, 200);  // the game renews on this answer, so it is no HTTP error
    check(Body(unknown), "unknown on save");
    check(Load("nonsense", "alice"), "garbage on load");
    check(Load(a.substr(1), "alice"), "truncated on load");

    // No token at all (a sign-in answer without one): renewed like an unknown one.
    check(Body(Save("", "alice", "1", "1", "0")), "empty on save");
    check(Body(server->Client().Post("/api/saveProgress", httplib::Params{{"userid", "alice"}, {"coincnt", "1"},
                                                                        {"currlevelnum", "1"}, {"currlevel", "0"}})),
          "missing on save");
    check(Load("", "alice"), "empty on load");
    check(Body(server->Client().Get("/api/getProgress", {{"userid", "alice"}})), "missing on load");

    server->now += 2 * 3600;  // exactly the lifetime: expired
    check(Body(Save(a, "alice", "1", "1", "0")), "expired on save");
    check(Load(b, "bob"), "expired on load");
    EXPECT_EQ(Load(SignIn("alice"), "alice")["response"]["coinCnt"], 999);  // renewal works
}

// The stored position only moves forward; the answer is the row kept, and its coins go with it.
TEST_P(Api, SavesKeepTheFurthestProgress) {
    std::string token = SignIn("far");
    const struct {
        const char* coins;
        const char* level;
        long long keptCoins;
        const char* keptLevel;
    } saves[] = {
        {"100", "0,2,3", 100, "0,2,3"},
        {"500", "0,1,9", 100, "0,2,3"},   // behind: neither position nor coins change
        {"500", "0", 100, "0,2,3"},       // no position is behind every position
        {"80", "0,2,3", 80, "0,2,3"},     // the same position takes the newer coins
        {"90", "0,2,10", 90, "0,2,10"},   // 10 after 3, not before it as text would be
        {"95", "1,0,0", 95, "1,0,0"},
        {"99", "0,99,99", 95, "1,0,0"},
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(std::string(s.coins) + " at " + s.level);
        Json answer = Body(Save(token, "far", s.coins, "1", s.level));
        ASSERT_EQ(answer["res"], true);
        EXPECT_EQ(answer["response"]["coinCnt"], s.keptCoins);
        EXPECT_EQ(answer["response"]["currLevel"], s.keptLevel);
        EXPECT_EQ(answer["response"]["playerID"], "far");
        EXPECT_EQ(Load(token, "far")["response"], answer["response"]);
    }
}

// Rows stored before positions were ordered get their order at the next start.
TEST_P(Api, RowsFromBeforeTheOrderAreOrderedAtStart) {
    std::string token = SignIn("old");
    ASSERT_EQ(Body(Save(token, "old", "300", "9", "0,2,3"))["res"], true);
    server->ctx().db->Query("UPDATE progress SET level_key = -1", {});
    server->ctx().players.BackfillLevelKeys();
    EXPECT_EQ(Body(Save(token, "old", "5", "1", "0,0,1"))["response"]["currLevel"], "0,2,3");
}

// One credential replayed without pause, or one address trying credential after credential,
// is refused past its limit per minute (HTTP 429); the next minute it is let through again.
// A player keeps only the newest few tokens.
TEST_P(Api, SignInsAndEventsAreLimitedAndTokensDoNotPileUp) {
    TestServer limited(GetParam(), [](ServerSettings& s) {
        s.signInsPerPlayerPerMinute = 3;
        s.signInsPerAddressPerMinute = 5;
        s.eventsPerAddressPerMinute = 4;
        s.liveTokensPerPlayer = 2;
    });
    auto signIn = [&](const std::string& player) {
        return limited.Client().Post(
            "/api/authenticate",
            httplib::Params{{"cred", EncryptBlob(player + ":" + player + "a" + limited.settings().pwdKey,
                                                 limited.settings().ivKey)}});
    };
    auto event = [&] {
        return limited.Client().Post(
            "/api/saveEvent", R"({"geo":"US","uid":"","oflid":"o1","ename":"e","eval":"v","network":"ol"})",
            "application/json");
    };
    std::vector<std::string> tokens;
    for (int i = 0; i < 3; ++i) {
        auto r = signIn("p1");
        ASSERT_EQ(r->status, 200) << i;
        tokens.push_back(Json::parse(r->body)["Token"]);
    }
    auto replay = signIn("p1");
    EXPECT_EQ(replay->status, 429);
    EXPECT_EQ(Json::parse(replay->body)["response"], "10429");
    EXPECT_EQ(replay->get_header_value("Retry-After"), "60");
    EXPECT_EQ(signIn("p2")->status, 200);  // the fifth from this address
    EXPECT_EQ(signIn("p3")->status, 429);  // the sixth
    for (int i = 0; i < 4; ++i) EXPECT_EQ(event()->status, 200) << i;
    EXPECT_EQ(event()->status, 429);
    EXPECT_EQ(limited.ctx().events.Latest(100, "").size(), 4u);

    // Of p1's three tokens the two newest live, the first was dropped at the third sign-in.
    auto live = [&](const std::string& token) {
        auto r = limited.Client().Get("/api/getProgress", {{"token", token}, {"userid", "p1"}});
        return Json::parse(r->body)["res"] == true;
    };
    EXPECT_FALSE(live(tokens[0]));
    EXPECT_TRUE(live(tokens[1]));
    EXPECT_TRUE(live(tokens[2]));

    limited.now += 60;
    EXPECT_EQ(signIn("p1")->status, 200);
    EXPECT_EQ(event()->status, 200);
    EXPECT_EQ(limited.ctx().db->Query("SELECT hash FROM tokens WHERE player_id = 'p1'").size(), 2u);
}

TEST_P(Api, SignInRefusesBadCredentials) {
    const std::string pwd = server->settings().pwdKey;
    // Each credential breaks one thing, from the encryption inwards to the parts of the text. "ids
    // differ" has p before the colon and q after it; "platform not a letter" has 1 where the
    // letter belongs.
    const struct {
        const char* why;
        std::string cred;
    } cases[] = {
        {"not a blob", "hello"},
        {"other key", EncryptBlob("p:pa" + pwd, "vutsrqponmlkjihgfedcba9876543210")},
        {"wrong pwdKey", Cred("p:paXXXXXX")},
        {"ids differ", Cred("p:qa" + pwd)},
        {"no colon", Cred("pxpa" + pwd)},
        {"content credential", Cred("dp:20261224.json")},
        {"platform not a letter", Cred("p:p1" + pwd)},
    };
    // All cases must get the same status and code, so the answer doesn't tell the caller which of
    // the checks failed.
    for (const auto& c : cases) {
        auto r = server->Client().Post("/api/authenticate", httplib::Params{{"cred", c.cred}});
        // Stops the test when there is no answer, since the lines below read through r.
        ASSERT_TRUE(r) << c.why;
        EXPECT_EQ(r->status, 403) << c.why;
        Json j = Body(r);
        EXPECT_EQ(j["res"], false) << c.why;
        EXPECT_EQ(j["response"], "10001") << c.why;
        EXPECT_FALSE(j.contains("Token")) << c.why;
    }
    // Runs after all the refusals and before the sign-in below, which creates a player. An empty
    // table here shows that a refused sign-in leaves no row behind.
    EXPECT_TRUE(server->ctx().db->Query("SELECT id FROM players").empty());
    // A colon inside the id is fine: the form fixes where each part sits.
    EXPECT_FALSE(SignIn("a:b").empty());
}

// Sets values for one country and for any country, then asks as Germany and as the United States
// to see which rows each of them gets.
TEST_P(Api, GameParametersPerCountryWithMessagesAndNewCatalogueRows) {
    ServerContext& ctx = server->ctx();
    ctx.content.SetParameter("DE", "hintCoins", 40);
    ctx.content.SetParameter(kAnyCountry, "adFreq", 2);
    ctx.content.AddMessage({0, "S", "Hallo", "Willkommen", 1, "DE"});
    ctx.content.AddMessage({0, "L", "Hi", "Everyone", 2, kAnyCountry});
    ctx.content.AddShopItem({0, "Animal Kingdom 2", "It's wild", "S", "0", "3", "ak2", "\x89PNG..", "2025-01-02 03:04:05"});
    ctx.content.AddShopItem({0, "Coins", "A bag", "C", "0.99", "100", "coins1", "", "2025-06-01 00:00:00"});

    auto get = [&](const std::string& maxdate, const std::string& geo) {
        return Body(server->Client().Get("/api/getGameParameters", {{"maxdate", maxdate}, {"geo", geo}}));
    };
    // The date is older than both shop rows, so both come back. It is in month/day/year form;
    // later requests use year-month-day, and both forms must be understood.
    Json de = get("01/01/2001 00:00:00", "DE");
    // Three layers meet here: hintCoins 40 comes from the DE row, adFreq 2 from the any-country
    // row, and the remaining values were set by neither, so they are defaults.
    EXPECT_EQ(de["parData"], Json::parse(R"([{"hintCoins":40,"adCoins":25,"multLtrHintCoins":100,
              "wordHintCoins":75,"oneTimeRew":100,"dailyRew":25,"adFreq":2}])"));
    ASSERT_EQ(de["msgData"].size(), 2u);
    // The numbers of a message go out as strings, whereas itemId in the shop data below is a JSON
    // number. The exact comparison keeps both as they are.
    EXPECT_EQ(de["msgData"][0], Json::parse(R"({"messId":"1","messType":"S","messTitle":"Hallo",
              "messBody":"Willkommen","messOrder":"1","messGeo":"DE"})"));
    ASSERT_EQ(de["shopData"].size(), 2u);
    // The raw string needs the delimiter j because the date_format member name ends in a bracket
    // followed by a quote, which would close a plain raw string. The image is sent in base64: the
    // six stored bytes become the eight characters iVBORy4u.
    EXPECT_EQ(de["shopData"][0], Json::parse(R"j({"itemId":1,"itemName":"Animal Kingdom 2",
              "itemDesc":"It's wild","itemType":"S","itemPrice":"0","itemCnt":"3","storeId":"ak2",
              "date_format(insTime,'%Y-%m-%d %T')":"2025-01-02 03:04:05","itemImage":"iVBORy4u"})j"));

    // The country is given in lower case here. With no row of its own it gets the default 50 for
    // hintCoins and only the message meant for any country.
    Json us = get("2025-01-02 03:04:05", "us");
    EXPECT_EQ(us["parData"][0]["hintCoins"], 50);
    ASSERT_EQ(us["msgData"].size(), 1u);
    EXPECT_EQ(us["msgData"][0]["messType"], "L");
    // The limit is exclusive: asking with the exact time of the first row, 03:04:05, leaves it out
    // and returns one row, while one second earlier returns both. 05/31/2025 23:59:59 does the
    // same for the second row, one second before its time.
    const struct {
        std::string maxdate;
        size_t rows;
    } after[] = {{"2025-01-02 03:04:04", 2}, {"2025-01-02 03:04:05", 1}, {"05/31/2025 23:59:59", 1},
                 {"2025-06-01 00:00:00", 0}, {"2030-01-01 00:00:00", 0}};
    for (const auto& c : after) EXPECT_EQ(get(c.maxdate, "US")["shopData"].size(), c.rows) << c.maxdate;

    // A row of the current second waits for the next one, so no client misses its neighbours.
    ctx.content.AddShopItem({0, "Fresh", "", "C", "1", "1", "f", "", ""});
    EXPECT_EQ(get("2025-06-01 00:00:00", "US")["shopData"].size(), 0u);
    // The same request gives no row before this step and one after it; nothing but the clock has
    // changed.
    server->now += 1;
    EXPECT_EQ(get("2025-06-01 00:00:00", "US")["shopData"].size(), 1u);
}

// Reads an archive held in memory into a map from entry name to unpacked content. Bytes that can't
// be opened as an archive give an empty map, which makes the caller's counts fail.
std::map<std::string, std::string> Unzip(const std::string& bytes) {
    std::map<std::string, std::string> out;
    zip_error_t err;
    // The 0 tells libzip not to free the buffer: it only borrows the bytes, so they must stay
    // alive until zip_close.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        // st.size is the unpacked size, so one read of that length takes the whole entry. An entry
        // that can't be opened keeps its zero bytes and won't match the expected text.
        std::string data(st.size, '\0');
        if (zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
        out[st.name] = data;
    }
    // Also releases the source, which the archive took over when it was opened.
    zip_close(z);
    return out;
}

TEST_P(Api, GetFileServesOnlyWhatItsCredentialNames) {
    ServerContext& ctx = server->ctx();
    const std::string level = R"({"id":"x","type":1,"letters":"tea","words":[{"word":"tea"}]})";
    PutDailyPuzzle(ctx, "20251224", level, false);
    // The server's clock stands at 2025-12-24 10:00 UTC: the 25th has begun at UTC+14, the
    // 26th has begun nowhere.
    PutDailyPuzzle(ctx, "20251225", level, false);
    PutDailyPuzzle(ctx, "20251226", level, false);
    AddSpecialPack(ctx, FixturePath("themed/ocean2"), {"Ocean 2", "Waves", "0", "", {}});
    std::filesystem::create_directories(ctx.files.specialDir() / "folder.zip");

    auto get = [&](const std::string& cred) { return server->Client().Get("/api/getFile", {{"cred", cred}}); };
    auto daily = get(Cred("dp:20251224.json"));
    ASSERT_EQ(daily->status, 200);
    EXPECT_EQ(Json::parse(daily->body)["id"], "daily-20251224");
    EXPECT_EQ(get(Cred("dp:20251225.json"))->status, 200);
    auto pack = get(Cred("sp:ocean2.zip"));
    ASSERT_EQ(pack->status, 200);
    EXPECT_EQ(pack->get_header_value("Content-Type"), "application/zip");
    auto entries = Unzip(pack->body);
    EXPECT_EQ(entries.count("ocean2/1.json") + entries.count("ocean2/2.json") +
                  entries.count("ocean2/ocean.png") + entries.count("ocean2/colour.txt"),
              4u);
    EXPECT_EQ(entries["ocean2/colour.txt"], " #1E6EC8\n");

    // A file in the data folder next to the content folders, to aim at.
    const std::string secret = server->settings().ivKey;
    const struct {
        const char* why;
        std::string cred;
        int status;
    } refused[] = {
        {"parent folder", Cred("sp:../../server.json"), 403},
        {"dots", Cred("sp:...zip"), 403},
        {"slash", Cred("sp:a/ocean2.zip"), 403},
        {"backslash", Cred("sp:a\\ocean2.zip"), 403},
        {"absolute", Cred("dp:/etc/passwd.json"), 403},
        {"unknown pack", Cred("sp:desert.zip"), 404},
        {"unknown date", Cred("dp:20200101.json"), 404},
        {"not a date", Cred("dp:hello.json"), 404},
        {"a day not yet begun anywhere", Cred("dp:20251226.json"), 404},
        {"a pack name that is a folder", Cred("sp:folder.zip"), 404},
        {"sign-in credential", SignInCred("p1"), 403},
        {"other kind", Cred("xx:ocean2.zip"), 403},
        {"not a blob", "ABC.DEF", 403},
        {"bad padding", BadPadding(Cred("sp:ocean2.zip")), 403},
    };
    // One answer, byte for byte, for every refused credential and for every missing file.
    std::map<int, std::string> answerOf;
    for (const auto& c : refused) {
        auto r = get(c.cred);
        ASSERT_TRUE(r) << c.why;
        EXPECT_EQ(r->status, c.status) << c.why;
        auto [known, fresh] = answerOf.emplace(r->status, r->body);
        if (!fresh) {
            EXPECT_EQ(r->body, known->second) << c.why;
        }
        EXPECT_EQ(r->body.find(secret), std::string::npos) << c.why;
        EXPECT_NE(r->get_header_value("Content-Type"), "application/zip") << c.why;
        EXPECT_EQ(Json::parse(r->body, nullptr, false).value("res", true), false) << c.why;
    }
    EXPECT_EQ(server->Client().Get("/api/getFile")->status, 400);
}

TEST_P(Api, DailyRotationFillsDatesWithoutAPuzzle) {
    TestServer rotating(GetParam(), [](ServerSettings& s) { s.dailyRotationDir = FixturePath("daily"); });
    auto get = [&](const std::string& date) {
        auto r = rotating.Client().Get("/api/getFile",
                                       {{"cred", EncryptBlob("dp:" + date + ".json", rotating.settings().ivKey)}});
        return Json::parse(r->body);
    };
    Json one = get("20251224"), next = get("20251225");
    EXPECT_EQ(one["id"], "daily-20251224");
    EXPECT_EQ(next["id"], "daily-20251225");
    EXPECT_NE(one["letters"], next["letters"]);  // consecutive days take consecutive files
}

TEST_P(Api, EventsAndPushTokensAreStored) {
    auto c = server->Client();
    std::string event = R"({"geo":"NO","uid":"","oflid":"dev-1","ename":"level finished","eval":"R12","network":"ol"})";
    auto r = c.Post("/api/saveEvent", event, "application/json");
    EXPECT_EQ(Body(r), Json::parse(R"({"res":true,"response":"ok"})"));
    auto events = server->ctx().events.Latest(10, "");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].ename, "level finished");
    EXPECT_EQ(events[0].eval, "R12");
    EXPECT_EQ(events[0].oflid, "dev-1");

    r = c.Post("/api/setTkn", httplib::Params{{"d", "dev-1"}, {"tkn", "tok-1"}, {"userEmail", ""}, {"geo", "NO"}});
    EXPECT_EQ(Body(r)["res"], true);
    EXPECT_EQ(server->ctx().push.TokenOfDevice("dev-1"), "tok-1");
    // Same device, new push token: the newer one must replace the older. An empty geo is sent as
    // well.
    r = c.Post("/api/setTkn", httplib::Params{{"d", "dev-1"}, {"tkn", "tok-2"}, {"userEmail", ""}, {"geo", ""}});
    EXPECT_EQ(server->ctx().push.TokenOfDevice("dev-1"), "tok-2");
}

TEST_P(Api, OutsideServices) {
    auto c = server->Client();
    auto ip = c.Get("/ip");
    EXPECT_EQ(ip->body, "127.0.0.1");
    const struct {
        std::string address, country;
    } geo[] = {{"203.0.113.77", "DE"}, {"198.51.100.15", "FR"}, {"198.51.100.21", "NO"},
               {"2001:db8::1", "JP"},  {"127.0.0.1", "NO"},    {"8.8.8.8", "NO"}};
    for (const auto& g : geo)
        EXPECT_EQ(Body(c.Get("/geo/" + g.address))["countryCode"], g.country) << g.address;
    EXPECT_EQ(Body(c.Get("/geo/"))["countryCode"], "NO");  // the caller: loopback
    // Text that is no address is an error and doesn't fall back to the default country.
    EXPECT_EQ(c.Get("/geo/not-an-address")->status, 400);
    EXPECT_EQ(c.Get("/connectivity")->status, 200);
}

// Bad input of every kind: a clear error answer, nothing stored, the server keeps serving.
TEST_P(Api, BadInputIsRefusedAndNothingIsStoredHalf) {
    std::string token = SignIn("p1");
    ASSERT_EQ(Body(Save(token, "p1", "10", "3", "0,0,2"))["res"], true);
    const std::string big(70 * 1024, 'x');
    const std::string form = "application/x-www-form-urlencoded";
    auto formBody = [&](const std::string& coins, const std::string& num, const std::string& level) {
        return "token=" + token + "&userid=p1&coincnt=" + coins + "&currlevelnum=" + num + "&currlevel=" + level;
    };
    const struct {
        const char* why;
        std::string path, body, type;
        int status;
    } posts[] = {
        {"save: not a form", "/api/saveProgress", R"({"token":"x"})", "application/json", 400},
        // No token is refused as an unknown one (200 "10002", so the game renews it).
        {"save: no token field", "/api/saveProgress", "userid=p1&coincnt=1&currlevelnum=1&currlevel=0", form, 200},
        {"save: coins not a number", "/api/saveProgress", formBody("ten", "3", "0"), form, 400},
        {"save: coins with a plus", "/api/saveProgress", formBody("+5", "3", "0"), form, 400},
        {"save: coins negative", "/api/saveProgress", formBody("-5", "3", "0"), form, 400},
        {"save: coins too big", "/api/saveProgress", formBody("99999999999", "3", "0"), form, 400},
        {"save: level number a fraction", "/api/saveProgress", formBody("5", "3.5", "0"), form, 400},
        {"save: level two parts", "/api/saveProgress", formBody("5", "3", "1,2"), form, 400},
        {"save: level SQL", "/api/saveProgress", formBody("5", "3", "0');DROP TABLE progress;--"), form, 400},
        {"save: twice the same field", "/api/saveProgress", formBody("5", "3", "0") + "&coincnt=7", form, 400},
        {"save: body too large", "/api/saveProgress", formBody("5", "3", "0") + "&pad=" + big, form, 413},
        {"auth: no cred", "/api/authenticate", "x=1", form, 400},
        {"event: not JSON", "/api/saveEvent", "{\"geo\":", "application/json", 400},
        {"event: an array", "/api/saveEvent", "[1,2]", "application/json", 400},
        {"event: a number member", "/api/saveEvent", R"({"geo":"NO","uid":"","oflid":"d","ename":"x","eval":5,"network":"ol"})", "application/json", 400},
        {"event: a member missing", "/api/saveEvent", R"({"geo":"NO","uid":"","oflid":"d","ename":"x","eval":""})", "application/json", 400},
        {"event: bad UTF-8", "/api/saveEvent", "{\"geo\":\"\xff\xfe\",\"uid\":\"\",\"oflid\":\"d\",\"ename\":\"x\",\"eval\":\"\",\"network\":\"ol\"}", "application/json", 400},
        {"event: too large", "/api/saveEvent", R"({"geo":")" + std::string(5000, 'a') + R"(","uid":"","oflid":"d","ename":"x","eval":"","network":"ol"})", "application/json", 413},
        {"setTkn: no tkn", "/api/setTkn", "d=dev&userEmail=&geo=", form, 400},
        {"setTkn: empty device", "/api/setTkn", "d=&tkn=t&userEmail=&geo=", form, 400},
    };
    for (const auto& p : posts) {
        auto r = server->Client().Post(p.path, p.body, p.type);
        ASSERT_TRUE(r) << p.why;
        EXPECT_EQ(r->status, p.status) << p.why;
        Json j = Json::parse(r->body, nullptr, false);
        EXPECT_EQ(j.value("res", true), false) << p.why << ": " << r->body;
        EXPECT_TRUE(j.contains("response")) << p.why;
    }
    const struct {
        const char* why;
        httplib::Headers headers;
        std::string path;
    } gets[] = {
        {"params: no maxdate", {{"geo", "NO"}}, "/api/getGameParameters"},
        {"params: no geo", {{"maxdate", "2001-01-01 00:00:00"}}, "/api/getGameParameters"},
        {"params: bad maxdate", {{"maxdate", "yesterday"}, {"geo", "NO"}}, "/api/getGameParameters"},
        {"params: impossible date", {{"maxdate", "2025-02-30 00:00:00"}, {"geo", "NO"}}, "/api/getGameParameters"},
        {"params: SQL in geo", {{"maxdate", "2001-01-01 00:00:00"}, {"geo", "' OR 1=1 --"}}, "/api/getGameParameters"},
        {"progress: no userid", {{"token", token}}, "/api/getProgress"},
    };
    for (const auto& g : gets) {
        auto r = server->Client().Get(g.path, g.headers);
        ASSERT_TRUE(r) << g.why;
        EXPECT_EQ(r->status, 400) << g.why;
        EXPECT_EQ(Json::parse(r->body, nullptr, false).value("res", true), false) << g.why;
    }
    // Nothing of the refused saves reached storage; no events, no push tokens.
    EXPECT_EQ(Load(token, "p1")["response"], Json::parse(R"({"playerID":"p1","coinCnt":10,"currLevelNum":3,"currLevel":"0,0,2"})"));
    EXPECT_TRUE(server->ctx().events.Latest(10, "").empty());
    EXPECT_TRUE(server->ctx().push.Devices(10).empty());
    EXPECT_EQ(server->Client().Get("/connectivity")->status, 200);
}

TEST_P(Api, QuotesAndNonAsciiAreStoredVerbatim) {
    // Quotes, a statement separator, an SQL comment and UTF-8 characters of two and four bytes.
    // The id passes through the credential, a request header, the database and JSON, and must come
    // back unchanged.
    const std::string player = "O'Brien\"; DROP TABLE players; -- \xc3\xa6\xc3\xb8\xc3\xa5 \xf0\x9f\x8e\xb2";
    std::string token = SignIn(player);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(Load(token, player)["response"]["playerID"], player);
    std::string text = "Robert'); DROP TABLE events;-- \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac";
    // Building the event as Json lets dump escape the quotes. "%s%n" would come back changed if it
    // were ever used as a format string.
    Json event = {{"geo", "NO"}, {"uid", player}, {"oflid", "d"}, {"ename", text}, {"eval", "%s%n"}, {"network", "ol"}};
    ASSERT_EQ(Body(server->Client().Post("/api/saveEvent", event.dump(), "application/json"))["res"], true);
    // The same text is used here as the search value, so it must survive in a query's condition as
    // well as in a stored column.
    auto events = server->ctx().events.Latest(1, text);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].uid, player);
    EXPECT_EQ(events[0].eval, "%s%n");
    server->ctx().content.AddMessage({0, "S", text, player, 0, kAnyCountry});
    Json params = Body(server->Client().Get("/api/getGameParameters", {{"maxdate", "2001-01-01 00:00:00"}, {"geo", "NO"}}));
    EXPECT_EQ(params["msgData"][0]["messTitle"], text);
    EXPECT_EQ(params["msgData"][0]["messBody"], player);
}

// Runs every test of the fixture on both back ends; BackendName supplies the ending of each test's
// name.
INSTANTIATE_TEST_SUITE_P(Storage, Api, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace brenvik::server::testing
