// The desktop push channel: registration, messages waiting for an offline device, the long
// poll woken by a new message, acknowledgement and expiry.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "test_server.h"

namespace brenvik::server::testing {
namespace {

using Json = nlohmann::json;

class Push : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        BRENVIK_REQUIRE_BACKEND(GetParam());
        // An empty poll lasts one second with this setting. The 800 ms and 900 ms limits in the
        // tests below depend on it and have to change with it.
        server = std::make_unique<TestServer>(GetParam(), [](ServerSettings& s) { s.pushPollSeconds = 1; });
    }
    std::string Register(const std::string& device) {
        auto r = server->Client().Post("/push/register", httplib::Params{{"d", device}});
        return Json::parse(r->body).value("token", "");
    }
    // after is the highest id the device has already received, so sending it acknowledges that
    // message and the ones before it. A request without an answer fails the test and returns null,
    // which counts as empty.
    Json Poll(const std::string& token, long long after) {
        auto r = server->Client().Get("/push/poll?after=" + std::to_string(after), {{"tkn", token}});
        EXPECT_TRUE(r);
        return r ? Json::parse(r->body)["messages"] : Json();
    }
    // GoogleTest builds a new fixture for each test, so devices and messages do not carry over
    // from one test to the next.
    std::unique_ptr<TestServer> server;
};

TEST_P(Push, MessagesWaitForTheirDeviceUntilAcknowledgedOrExpired) {
    std::string token = Register("dev-1");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(Register("dev-1"), token);  // one token per device
    EXPECT_NE(Register("dev-2"), token);

    // Queued while the game is not running, delivered at its next poll, oldest first.
    long long first = server->ctx().push.Queue(token, "Hello", "World", 3600);
    server->ctx().push.Queue(token, "Second", "Body", 3600);
    // This message belongs to another device and must not appear in the poll below, which expects
    // two messages and not three.
    server->ctx().push.Queue(Register("dev-2"), "Other", "Device", 3600);
    Json got = Poll(token, 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], Json({{"id", first}, {"title", "Hello"}, {"msg", "World"}}));
    EXPECT_EQ(Poll(token, 0).size(), 2u);  // not acknowledged yet: delivered again
    // Acknowledging the first id leaves only "Second".
    EXPECT_EQ(Poll(token, first).size(), 1u);
    long long last = got[1]["id"];
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Poll(token, last).empty());  // all acknowledged: the poll waits, then answers empty
    // The limit is a little under the one-second poll: an immediate answer fails, while small
    // timing differences do not.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800));

    server->ctx().push.Queue(token, "Late", "Too late", 60);
    // The message lives 60 seconds and the clock moves 61, so it has expired. The server reads
    // this clock, so no real waiting is needed.
    server->now += 61;
    EXPECT_TRUE(Poll(token, last).empty());
}

TEST_P(Push, AWaitingPollWakesForANewMessage) {
    std::string token = Register("dev-1");
    // The poller thread writes this, and it is read only after join.
    Json got;
    auto start = std::chrono::steady_clock::now();
    std::thread poller([&] { got = Poll(token, 0); });
    // Gives the poll time to reach the server and start waiting. A message queued earlier would be
    // answered at once and would not test the waking.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server->ctx().push.Queue(token, "Now", "Here", 3600);
    poller.join();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["title"], "Now");
    // A poll that slept through its full second would take at least 1000 ms. A woken one ends soon
    // after the 200 ms pause.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

// A device that gave a secret at its first registration gets its token only with that secret
// again; naming its id (which events carry) is not enough, nor is reporting another token for
// it. A device registered before secrets is bound by its first registration with one, under a
// fresh token, and its waiting messages move along.
TEST_P(Push, TheTokenIsBoundToTheSecretOfTheFirstRegistration) {
    auto reg = [&](const std::string& device, const std::optional<std::string>& secret) {
        httplib::Params form{{"d", device}};
        if (secret) form.emplace("s", *secret);
        auto r = server->Client().Post("/push/register", form);
        return std::make_pair(r->status, Json::parse(r->body).value("token", ""));
    };
    auto [status, bound] = reg("dev-s", "secret-a");
    ASSERT_EQ(status, 200);
    EXPECT_EQ(reg("dev-s", "secret-a"), std::make_pair(200, bound));
    EXPECT_EQ(reg("dev-s", "secret-b").first, 403);
    EXPECT_EQ(reg("dev-s", std::nullopt).first, 403);
    server->Client().Post("/api/setTkn", httplib::Params{{"d", "dev-s"}, {"tkn", "evil"}, {"userEmail", ""}, {"geo", "US"}});
    EXPECT_EQ(reg("dev-s", "secret-a").second, bound);

    const std::string legacy = Register("dev-old");
    EXPECT_EQ(Register("dev-old"), legacy);
    server->ctx().push.Queue(legacy, "Kept", "waiting", 3600);
    auto [boundStatus, fresh] = reg("dev-old", "secret-c");
    ASSERT_EQ(boundStatus, 200);
    EXPECT_NE(fresh, legacy);
    EXPECT_EQ(reg("dev-old", std::nullopt).first, 403);
    auto waiting = Poll(fresh, 0);
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0]["title"], "Kept");
}

TEST_P(Push, BadRequestsAreRefused) {
    auto c = server->Client();
    // The three cases are a missing device, a missing token and an after value that is not a
    // number.
    EXPECT_EQ(c.Post("/push/register", httplib::Params{})->status, 400);
    EXPECT_EQ(c.Get("/push/poll")->status, 400);
    EXPECT_EQ(c.Get("/push/poll?after=x", {{"tkn", "t"}})->status, 400);
}

INSTANTIATE_TEST_SUITE_P(Storage, Push, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace brenvik::server::testing
