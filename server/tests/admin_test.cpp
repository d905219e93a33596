// The admin command on a server's storage, as an operator runs it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <fstream>
#include <set>
#include <thread>
#include <nlohmann/json.hpp>

#include "content_files.h"
#include "crypto.h"
#include "server_process.h"
#include "test_server.h"

namespace brenvik::server::testing {
namespace {

using Json = nlohmann::json;
const std::string kIv = "0123456789abcdefghijklmnopqrstuv";

class Admin : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.path / "server.json") << Json{{"ivKey", kIv}, {"pwdKey", "abcdef"}}.dump();
    }
    std::string Ok(const std::vector<std::string>& args) {
        std::string out;
        EXPECT_EQ(RunAdmin(dir.path, args, &out), 0) << out;
        return out;
    }
    TempDir dir;
};

TEST_F(Admin, ContentCommandsReachTheServedAnswers) {
    Ok({"params", "set", "--country", "de", "hintCoins", "40"});
    Ok({"params", "set", "adFreq", "2"});
    EXPECT_NE(Ok({"params", "list"}).find("DE\thintCoins\t40"), std::string::npos);
    Ok({"message", "add", "--type", "L", "--title", "Tip", "--body", "Use hints wisely", "--country", "DE"});
    Ok({"special", "add", FixturePath("themed/ocean2"), "--name", "Deep Ocean", "--desc", "Blue levels"});
    Ok({"shop", "add", "--name", "Coins", "--type", "C", "--price", "0.99", "--count", "100"});
    std::string puzzle = dir.path / "p.json";
    std::ofstream(puzzle) << R"({"id":"mine","type":1,"letters":"act","words":[{"word":"cat"}]})";
    Ok({"daily", "upload", "--date", "20270101", puzzle});
    EXPECT_EQ(Ok({"daily", "list"}), "20270101\n");
    EXPECT_NE(Ok({"special", "list"}).find("deepocean.zip"), std::string::npos);

    ServerProcess server(dir.path, {"--no-seed"});
    httplib::Client c("127.0.0.1", server.port());
    Json p;
    // Catalogue rows are served once the second they were added in has passed.
    for (int i = 0; i < 30 && p["shopData"].size() < 2; ++i) {
        if (i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        p = Json::parse(c.Get("/api/getGameParameters", {{"maxdate", "2001-01-01 00:00:00"}, {"geo", "DE"}})->body);
    }
    EXPECT_EQ(p["parData"][0]["hintCoins"], 40);
    EXPECT_EQ(p["parData"][0]["adFreq"], 2);
    ASSERT_EQ(p["msgData"].size(), 1u);
    EXPECT_EQ(p["msgData"][0]["messBody"], "Use hints wisely");
    ASSERT_EQ(p["shopData"].size(), 2u);
    EXPECT_EQ(p["shopData"][0]["itemName"], "Deep Ocean");
    EXPECT_EQ(p["shopData"][0]["itemCnt"], "2");  // its level count
    EXPECT_EQ(c.Get("/api/getFile", {{"cred", EncryptBlob("sp:deepocean.zip", kIv)}})->status, 200);
    auto daily = c.Get("/api/getFile", {{"cred", EncryptBlob("dp:20270101.json", kIv)}});
    EXPECT_EQ(Json::parse(daily->body)["id"], "daily-20270101");

    // Players, events and the push channel, then the report over them.
    c.Post("/api/saveEvent", R"({"geo":"DE","uid":"","oflid":"d1","ename":"level finished","eval":"R3","network":"ol"})",
           "application/json");
    std::string token = Json::parse(c.Post("/push/register", httplib::Params{{"d", "d1"}})->body)["token"];
    Ok({"push", "send", "--device", "d1", "--title", "Hi", "--msg", "New pack"});
    Json pushed = Json::parse(c.Get("/push/poll", {{"tkn", token}})->body)["messages"];
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0]["msg"], "New pack");
    EXPECT_NE(Ok({"events", "list", "--name", "level finished"}).find("R3"), std::string::npos);
    Ok({"report", "--out", (dir.path / "report.html").string(), "--days", "7"});
    std::string html = ReadWholeFile(dir.path / "report.html").value_or("");
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("level finished"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org/2000/svg"));  // no outside files
    EXPECT_EQ(server.StopWith(SIGTERM), 0);
}

TEST_F(Admin, MistakesAreRefusedWithAReason) {
    TempDir broken;
    std::filesystem::copy(FixturePath("themed/ocean2"), broken.path / "pack");
    std::filesystem::remove(broken.path / "pack" / "ocean.png");
    std::ofstream(broken.path / "bad.json") << "{not json";
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"params", "set", "noSuchParam", "1"}, "unknown parameter"},
        {{"params", "set", "hintCoins", "-4"}, "whole number"},
        {{"params", "set", "--country", "Germany", "hintCoins", "4"}, "two-letter"},
        {{"special", "add", (broken.path / "pack").string()}, "no picture"},
        {{"special", "add", FixturePath("themed/ocean2"), "--name", "../x"}, "folder name"},
        {{"special", "add", FixturePath("themed/ocean2"), "--name", "Fruit & Veg!"},
         "the pack name \"Fruit & Veg!\" cannot be opened by the game: it holds \"&\""},
        {{"daily", "upload", "--date", "20270230", (broken.path / "bad.json").string()}, "not a date"},
        {{"daily", "upload", "--date", "20270201", (broken.path / "bad.json").string()}, "not a level file"},
        {{"message", "add", "--type", "X", "--title", "t", "--body", "b"}, "--type"},
        {{"push", "send", "--device", "nobody", "--title", "t", "--msg", "m"}, "no push token"},
        {{"frobnicate"}, "unknown command"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(RunAdmin(dir.path, c.args, &out), 1) << c.args[0];
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    EXPECT_EQ(Ok({"special", "list"}), "");  // nothing half added
}

// What players sent reaches the operator's terminal escaped: no escape sequence runs there
// and no tab or line break splits a line. The report names the most frequent events and puts
// the rest of a flood of names on one line.
TEST_F(Admin, PlayersTextIsEscapedAndTheReportSumsRareEventNames) {
    {
        auto ctx = OpenContext(ServerSettings::LoadOrCreate(dir.path, nullptr), SystemNow);
        ctx->players.SignIn("p\x1b]0;owned\x07", 3600, 5);
        ctx->events.Add({0, 0, "US", "u\tx", "o\nx", "\x1b[2J", "\xc2\x9b" "31m", "back\\slash"});
        for (int i = 0; i < 30; ++i) ctx->events.Add({0, 0, "US", "", "", "made-up " + std::to_string(i), "", ""});
    }
    const std::string players = Ok({"players", "list"});
    EXPECT_NE(players.find("p\\x1B]0;owned\\x07\tfirst"), std::string::npos) << players;
    const std::string events = Ok({"events", "list"});
    for (const char* shown : {"u\\x09x", "o\\x0Ax", "\\x1B[2J", "\\u{009B}31m", "back\\x5Cslash"})
        EXPECT_NE(events.find(shown), std::string::npos) << shown << " in " << events;
    for (const std::string& out : {players, events})
        for (unsigned char c : out) EXPECT_TRUE(c >= 0x20 || c == '\t' || c == '\n') << static_cast<int>(c);

    Ok({"report", "--out", (dir.path / "report.html").string()});
    const std::string report = ReadWholeFile(dir.path / "report.html").value_or("");
    EXPECT_NE(report.find("11 other names"), std::string::npos);  // 31 names: 20 shown, 11 summed
}

TEST_F(Admin, DailyMakeRunsTheLevelGenerator) {
    ServerSettings defaults = ServerSettings::LoadOrCreate(dir.path, nullptr);
    if (defaults.levelGenerator.empty() || !std::filesystem::exists(defaults.levelGenerator) ||
        !std::filesystem::exists(defaults.dictionaryDir))
        GTEST_SKIP() << "no level generator or dictionary in this build";
    std::string out = Ok({"daily", "make", "--date", "20270301", "--days", "3", "--letters", "4"});
    EXPECT_NE(out.find("20270303"), std::string::npos) << out;
    EXPECT_EQ(Ok({"daily", "list"}), "20270301\n20270302\n20270303\n");
    ContentFiles files(dir.path / "content/daily", "", "");
    std::set<std::string> letters;
    for (const char* d : {"20270301", "20270302", "20270303"}) {
        Json level = Json::parse(files.Daily(d).value_or("null"));
        EXPECT_EQ(level["id"], std::string("daily-") + d);
        EXPECT_EQ(level["letters"].get<std::string>().size(), 4u);
        EXPECT_GE(level["words"].size(), 3u);
        letters.insert(level["letters"]);
    }
    EXPECT_EQ(letters.size(), 3u);  // three different puzzles
    // Dates that have a puzzle keep it unless --replace.
    EXPECT_NE(Ok({"daily", "make", "--date", "20270301"}).find("already had"), std::string::npos);
}

}  // namespace
}  // namespace brenvik::server::testing
