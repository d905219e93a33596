// brenvik-server as an operator runs it: first start, files, signals, crashes.
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <fstream>
#include <thread>

#include "clock.h"

#include "content_files.h"
#include "crypto.h"
#include "raw_connection.h"
#include "server_process.h"
#include "test_server.h"

namespace brenvik::server::testing {
namespace {

using Json = nlohmann::json;

// A missing file becomes JSON null and a malformed one a discarded value, because parse exceptions
// are turned off. Neither is an object, so the caller's is_object check catches both.
Json ReadJson(const std::filesystem::path& p) {
    return Json::parse(ReadWholeFile(p).value_or("null"), nullptr, false);
}

// Call this before the server starts, so that the start finds a settings file with known keys
// instead of making its own.
void WriteSettings(const std::filesystem::path& dir, const Json& settings) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "server.json") << settings.dump(2);
}

TEST(Process, EmptyFolderGetsSettingsWithFreshKeysAndAClientFile) {
    TempDir dir;
    {
        // Only the parent folder exists here. The server has to create "empty" and the files in
        // it.
        ServerProcess empty(dir.path / "empty", {"--no-seed"});
        // port() is parsed from this same line, so comparing the whole line checks that nothing
        // stands before the address or after the port.
        EXPECT_EQ(empty.firstLine(), "listening on http://127.0.0.1:" + std::to_string(empty.port()));
        Json s = ReadJson(dir.path / "empty" / "server.json");
        ASSERT_TRUE(s.is_object());
        for (const char* key : {"listen", "database", "threads", "bodyLimit", "tokenHours", "geo", "dailyDir"})
            EXPECT_TRUE(s.contains(key)) << key;
        std::string iv = s["ivKey"], pwd = s["pwdKey"];
        EXPECT_EQ(iv.size(), 32u);
        EXPECT_EQ(pwd.size(), 6u);
        // The allowed range is 0x21 to 0x7e: printable ASCII without the space.
        for (char c : iv + pwd) EXPECT_TRUE(c > 0x20 && c < 0x7f);
        // The file holds both keys, so other users of the machine must not be able to read it.
        EXPECT_EQ(std::filesystem::status(dir.path / "empty" / "server.json").permissions() &
                      std::filesystem::perms::others_read, std::filesystem::perms::none);
        Json c = ReadJson(dir.path / "empty" / "client.json");
        // The server was started with port 0. The URLs in client.json must carry the port it
        // really got, not the one it was asked for.
        std::string base = "http://127.0.0.1:" + std::to_string(empty.port());
        EXPECT_EQ(c["api"], base + "/api/");
        EXPECT_EQ(c["publicIpUrl"], base + "/ip");
        EXPECT_EQ(c["geoUrl"], base + "/geo/");
        EXPECT_EQ(c["connectivityTestUrl"], base + "/connectivity");
        EXPECT_EQ(c["ivKey"], iv);
        EXPECT_EQ(c["pwdKey"], pwd);
        // --no-seed: no message, no pack.
        httplib::Client http("127.0.0.1", empty.port());
        // The same request returns one message in the seeding test below, so the zero here comes
        // from --no-seed and not from the date or the country.
        auto r = http.Get("/api/getGameParameters", {{"maxdate", "2001-01-01 00:00:00"}, {"geo", "US"}});
        EXPECT_EQ(Json::parse(r->body)["msgData"].size(), 0u);
        // Status 0 means the server handled the signal and exited by itself. Dying from SIGTERM
        // would give 128 + 15 = 143.
        EXPECT_EQ(empty.StopWith(SIGTERM), 0);
    }
}

TEST(Process, FirstStartOnANewDatabaseSeedsDailySpecialAndWelcome) {
    TempDir dir;
    // The test needs to know this key, since it encrypts the file requests below with it.
    const std::string iv = "0123456789abcdefghijklmnopqrstuv";
    // Seed from the tests' own folders, so the run does not depend on the repository's content.
    WriteSettings(dir.path, {{"ivKey", iv}, {"pwdKey", "abcdef"}, {"seedDailyDir", FixturePath("daily")},
                             {"seedSpecialDir", FixturePath("themed")}});
    // Started without --no-seed, so the folders named in the settings are used.
    ServerProcess server(dir.path);
    httplib::Client http("127.0.0.1", server.port());
    Json params = Json::parse(http.Get("/api/getGameParameters", {{"maxdate", "2001-01-01 00:00:00"}, {"geo", "US"}})->body);
    ASSERT_EQ(params["msgData"].size(), 1u);
    EXPECT_EQ(params["msgData"][0]["messType"], "S");
    // The pack's row appears once its second has passed.
    Json shop;
    // Asks up to 30 times, 100 ms apart, so about three seconds at most, and stops at the first
    // row. If none appears, the size check below fails.
    for (int i = 0; i < 30 && shop.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shop = Json::parse(http.Get("/api/getGameParameters", {{"maxdate", "2001-01-01 00:00:00"}, {"geo", "US"}})->body)["shopData"];
    }
    ASSERT_EQ(shop.size(), 1u);
    EXPECT_EQ(shop[0]["itemName"], "Ocean 2");  // named by packs.json
    EXPECT_EQ(shop[0]["itemDesc"], "Waves and tides");
    EXPECT_EQ(shop[0]["itemType"], "S");
    // The encrypted text is a kind and a file name: "sp:" for a special pack, "dp:" for a daily
    // puzzle. No token is sent with either request.
    auto pack = http.Get("/api/getFile", {{"cred", EncryptBlob("sp:ocean2.zip", iv)}});
    EXPECT_EQ(pack->status, 200);
    std::string today = UtcDate8(SystemNow());
    auto daily = http.Get("/api/getFile", {{"cred", EncryptBlob("dp:" + today + ".json", iv)}});
    ASSERT_EQ(daily->status, 200);
    // The puzzle's id must carry the same UTC date as the file name it was asked for by.
    EXPECT_EQ(Json::parse(daily->body)["id"], "daily-" + today);
    // The server object lives until the end of the test, so it is stopped here explicitly before a
    // second process opens the same folder.
    EXPECT_EQ(server.StopWith(SIGTERM), 0);

    // A second start on the same database seeds nothing more.
    ServerProcess again(dir.path);
    httplib::Client http2("127.0.0.1", again.port());
    params = Json::parse(http2.Get("/api/getGameParameters", {{"maxdate", "2001-01-01 00:00:00"}, {"geo", "US"}})->body);
    EXPECT_EQ(params["msgData"].size(), 1u);
    EXPECT_EQ(params["shopData"].size(), 1u);
    EXPECT_EQ(again.StopWith(SIGTERM), 0);
}

// A start-up step that never ends: a database that takes the connection and never answers.
// The server gives up after "startSeconds", and a SIGTERM meanwhile ends it at once (before,
// it waited on such a step forever and ignored the signal).
TEST(Process, AStartThatHangsEndsWithAnErrorOrOnSigterm) {
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(silent, 16), 0);
    socklen_t len = sizeof addr;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string database = "postgresql://u@127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/none";
    TempDir dir;
    WriteSettings(dir.path, {{"ivKey", std::string(32, 'k')}, {"pwdKey", "pwdkey"}, {"startSeconds", 1},
                             {"database", database}});

    std::string err;
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunServerToEnd(dir.path, {"--no-seed"}, std::nullopt, std::chrono::seconds(20), &err), 1) << err;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_NE(err.find("did not begin serving within 1 s"), std::string::npos) << err;

    WriteSettings(dir.path, {{"ivKey", std::string(32, 'k')}, {"pwdKey", "pwdkey"}, {"startSeconds", 600},
                             {"database", database}});
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunServerToEnd(dir.path, {"--no-seed"}, std::chrono::milliseconds(500), std::chrono::seconds(20), &err),
              1)
        << err;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_NE(err.find("stopped before it began serving"), std::string::npos) << err;
    ::close(silent);
}

// Idle connections, heads and bodies that never end and a waiting long poll do not hold the
// stop up.
TEST(Process, SigtermFinishesWithinFiveSecondsWhateverClientsDo) {
    TempDir dir;
    WriteSettings(dir.path, {{"ivKey", "0123456789abcdefghijklmnopqrstuv"}, {"pwdKey", "abcdef"},
                             {"accessLog", ""}, {"keepAliveSeconds", 60}, {"readTimeoutSeconds", 60},
                             {"headTimeoutSeconds", 60}, {"pushPollSeconds", 60}});
    ServerProcess server(dir.path, {"--no-seed"});
    std::vector<RawConnection> clients;
    for (int i = 0; i < 20; ++i) clients.emplace_back(server.port(), "127.0.0.1");
    for (int i = 0; i < 10; ++i) {
        clients.emplace_back(server.port(), "127.0.0.2");
        clients.back().Send("GET /connectivity HTTP/1.1\r\nX-Slow: 1\r\n");
    }
    for (int i = 0; i < 5; ++i) {
        clients.emplace_back(server.port(), "127.0.0.3");
        clients.back().Send("POST /api/authenticate HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                            "Content-Length: 60000\r\n\r\ncred=");
    }
    httplib::Client http("127.0.0.1", server.port());
    auto reg = http.Post("/push/register", "d=stopping-device", "application/x-www-form-urlencoded");
    ASSERT_TRUE(reg);
    const std::string token = Json::parse(reg->body)["token"];
    std::thread poll([&] {
        httplib::Client waiting("127.0.0.1", server.port());
        waiting.set_read_timeout(90, 0);
        waiting.Get("/push/poll", {{"tkn", token}});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the poll is waiting
    EXPECT_EQ(server.StopWithin(SIGTERM, std::chrono::seconds(5)), 0);
    poll.join();
}

TEST(Process, ABusyPortIsAnErrorThatNamesIt) {
    TempDir dir;
    ServerProcess first(dir.path / "a", {"--no-seed"});
    const std::string where = "127.0.0.1:" + std::to_string(first.port());
    // Bounded: a server that shares the port would serve on.
    std::string command = "timeout 10 " + std::string(BRENVIK_SERVER_EXE) + " --no-seed --data-dir " + (dir.path / "b").string() +
                          " --listen " + where + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    EXPECT_NE(status, 0) << out;
    EXPECT_EQ(out.find("listening on"), std::string::npos) << out;
    EXPECT_NE(out.find("cannot listen on " + where), std::string::npos) << out;
    EXPECT_NE(out.find("in use"), std::string::npos) << out;
    EXPECT_EQ(first.StopWith(SIGTERM), 0);
}

// A server started for a test ends when the test's process does, even one killed before it
// could stop the server.
TEST(Process, AServerEndsWithTheProcessNamedByParentPid) {
    const pid_t holder = fork();
    if (holder == 0) {
        pause();
        _exit(0);
    }
    TempDir dir;
    ServerProcess server(dir.path, {"--no-seed", "--parent-pid", std::to_string(holder)});
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(server.Running()) << "still serving after its parent ended";
    EXPECT_EQ(server.StopWith(0), 0);
}

}  // namespace
}  // namespace brenvik::server::testing
