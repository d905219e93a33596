// Whole server processes: crash safety of acknowledged saves, and two nodes on one PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "crypto.h"
#include "server_process.h"
#include "test_server.h"

namespace brenvik::server::testing {
namespace {

using Json = nlohmann::json;
// WriteSettings puts this key and kPwd into server.json, and SignIn encrypts credentials with the
// same pair. A server started with other keys could not read what SignIn sends.
const std::string kIv = "0123456789abcdefghijklmnopqrstuv";
const std::string kPwd = "abcdef";

// The database value is empty for SQLite and a PostgreSQL connection string otherwise. The stream
// is a temporary, so the file is closed and complete before the caller starts a server on this
// folder.
void WriteSettings(const std::filesystem::path& dir, const std::string& database) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "server.json") << Json{{"ivKey", kIv}, {"pwdKey", kPwd}, {"database", database}}.dump();
}

// The encrypted text is the name, a colon, the name with "a" added, then kPwd: "roamer" gives
// "roamer:roameraabcdef". No answer or a status other than 200 gives an empty token, which the
// caller has to check.
std::string SignIn(int port, const std::string& player) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post("/api/authenticate",
                    httplib::Params{{"cred", EncryptBlob(player + ":" + player + "a" + kPwd, kIv)}});
    return r && r->status == 200 ? Json::parse(r->body).value("Token", "") : "";
}

// The userid header is "x" for every player. The sharing test still expects playerID "roamer"
// back, so the token must decide whose progress is returned. A request without an answer gives a
// null value.
Json Progress(int port, const std::string& token) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get("/api/getProgress", {{"token", token}, {"userid", "x"}});
    return r ? Json::parse(r->body) : Json();
}

class Nodes : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        BRENVIK_REQUIRE_BACKEND(GetParam());
        // The macro above returns from SetUp when no PostgreSQL is given, so a database is created
        // only where there is a server to hold it.
        if (GetParam() == Backend::Postgres) database = CreatePostgresDatabase();
    }
    void TearDown() override {
        // The name is empty for SQLite and after a skipped SetUp, and then there is nothing to
        // drop. The server processes are locals of the test bodies, so they are gone by now.
        if (!database.empty()) DropPostgresDatabase(database);
    }
    std::string database;
    TempDir dir;
};

// kill -9 in the middle of a burst of saves: after a restart every save that was answered
// "saved" is there (or the one after it, whose answer the kill cut off).
TEST_P(Nodes, AcknowledgedSavesSurviveKillNine) {
    WriteSettings(dir.path, database);
    auto server = std::make_unique<ServerProcess>(dir.path, std::vector<std::string>{"--no-seed"});
    const int port = server->port();
    constexpr int kPlayers = 8;
    std::vector<std::string> tokens;
    for (int i = 0; i < kPlayers; ++i) tokens.push_back(SignIn(port, "crash" + std::to_string(i)));
    // Each writer touches only its own slot, and the main thread reads the slots after joining, so
    // no lock is needed.
    std::vector<long long> acknowledged(kPlayers, 0);
    std::atomic<bool> stop{false};
    std::atomic<long long> total{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < kPlayers; ++i)
        writers.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(5, 0);
            for (long long n = 1; !stop; ++n) {
                // All three values carry the same n, for example 57, 57 and "0,0,57", so a record
                // mixed from two saves would show.
                auto r = c.Post("/api/saveProgress",
                                httplib::Params{{"token", tokens[i]}, {"userid", "x"}, {"coincnt", std::to_string(n)},
                                                {"currlevelnum", std::to_string(n)}, {"currlevel", "0,0," + std::to_string(n)}});
                // The number is recorded only after a positive answer. The kill leaves a writer
                // without one, which ends its loop.
                if (!r || r->status != 200 || Json::parse(r->body).value("res", false) != true) break;
                acknowledged[i] = n;
                ++total;
            }
        });
    while (total < 400) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The kill comes before stop is set, so the writers are still sending when the process dies.
    // SIGKILL is 9, so the expected result is 137.
    EXPECT_EQ(server->StopWith(SIGKILL), 128 + SIGKILL);
    stop = true;
    for (auto& w : writers) w.join();

    // The new process opens the same folder and database. The old tokens are used again below, so
    // they have to survive the crash as well.
    ServerProcess again(dir.path, {"--no-seed"});
    for (int i = 0; i < kPlayers; ++i) {
        Json p = Progress(again.port(), tokens[i])["response"];
        long long coins = p["coinCnt"];
        EXPECT_GE(coins, acknowledged[i]) << "player " << i;
        // With 57 acknowledged, 58 may be stored although its answer was lost. 59 cannot be,
        // because a writer sends the next save only after the answer to the last.
        EXPECT_LE(coins, acknowledged[i] + 1) << "player " << i;
        EXPECT_EQ(p["currLevel"], "0,0," + std::to_string(coins));  // one save, never half of two
    }
}

TEST_P(Nodes, TwoNodesOnOneDatabaseShareTokensAndProgress) {
    if (GetParam() != Backend::Postgres) GTEST_SKIP() << "several nodes share a PostgreSQL database";
    // Each node has its own folder, but both get the same keys and the same database.
    WriteSettings(dir.path / "a", database);
    WriteSettings(dir.path / "b", database);
    ServerProcess a(dir.path / "a", {"--no-seed"});
    ServerProcess b(dir.path / "b", {"--no-seed"});
    std::string token = SignIn(a.port(), "roamer");
    ASSERT_FALSE(token.empty());
    // The token comes from node a, the save goes through b and the check reads through a, so both
    // the token and the progress must cross between the nodes.
    httplib::Client cb("127.0.0.1", b.port());
    auto saved = cb.Post("/api/saveProgress", httplib::Params{{"token", token}, {"userid", "roamer"}, {"coincnt", "77"},
                                                              {"currlevelnum", "9"}, {"currlevel", "0,2,1"}});
    ASSERT_TRUE(saved);
    EXPECT_EQ(Json::parse(saved->body)["res"], true);
    EXPECT_EQ(Progress(a.port(), token)["response"],
              Json::parse(R"({"playerID":"roamer","coinCnt":77,"currLevelNum":9,"currLevel":"0,2,1"})"));
    // A device gets the same push token through either node.
    httplib::Client ca("127.0.0.1", a.port());
    std::string push = Json::parse(ca.Post("/push/register", httplib::Params{{"d", "dev"}})->body)["token"];
    EXPECT_EQ(Json::parse(cb.Post("/push/register", httplib::Params{{"d", "dev"}})->body)["token"], push);
}

INSTANTIATE_TEST_SUITE_P(Storage, Nodes, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace brenvik::server::testing
