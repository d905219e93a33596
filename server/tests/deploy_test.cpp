// The API through the nginx front of server/deploy, over TLS, with two nodes behind it on one
// PostgreSQL. Runs when server/deploy/check-front (from .ci/run) has started them and names
// them: BRENVIK_TEST_FRONT (its https URL), BRENVIK_TEST_FRONT_CA (the certificate),
// BRENVIK_TEST_FRONT_NODES (the nodes' data folders, joined by ':'); skipped otherwise.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "content_files.h"
#include "crypto.h"

namespace brenvik::server::testing {
namespace {

using Json = nlohmann::json;

struct Front {
    std::string host;
    int port = 0;
    std::string ca;
    std::vector<std::filesystem::path> nodes;
    std::string ivKey, pwdKey;

    std::unique_ptr<httplib::SSLClient> Client() const {
        auto c = std::make_unique<httplib::SSLClient>(host, port);
        c->set_ca_cert_path(ca.c_str());
        c->enable_server_certificate_verification(true);
        c->set_read_timeout(30, 0);
        return c;
    }
    std::string SignInBlob(const std::string& player) const {
        return EncryptBlob(player + ":" + player + "d" + pwdKey, ivKey);
    }
};

std::optional<Front> FrontFromEnvironment() {
    const char* url = std::getenv("BRENVIK_TEST_FRONT");
    const char* ca = std::getenv("BRENVIK_TEST_FRONT_CA");
    const char* nodes = std::getenv("BRENVIK_TEST_FRONT_NODES");
    if (!url || !ca || !nodes) return std::nullopt;
    Front f;
    std::string u = url;  // https://HOST:PORT
    u = u.substr(u.find("://") + 3);
    f.host = u.substr(0, u.rfind(':'));
    f.port = std::stoi(u.substr(u.rfind(':') + 1));
    f.ca = ca;
    std::stringstream list(nodes);
    for (std::string dir; std::getline(list, dir, ':');) f.nodes.emplace_back(dir);
    Json settings = Json::parse(ReadWholeFile(f.nodes.at(0) / "server.json").value_or("{}"), nullptr, false);
    f.ivKey = settings.value("ivKey", "");
    f.pwdKey = settings.value("pwdKey", "");
    return f;
}

#define BRENVIK_REQUIRE_FRONT(front)                                                                 \
    auto front = FrontFromEnvironment();                                                             \
    if (!front) GTEST_SKIP() << "no front started (server/deploy/check-front starts one and runs this)"

TEST(Deploy, TheGameApiWorksThroughTheFrontAndBothNodesServe) {
    BRENVIK_REQUIRE_FRONT(front);
    auto client = front->Client();
    auto& c = *client;
    auto signIn = c.Post("/api/authenticate", httplib::Params{{"cred", front->SignInBlob("front-player")}});
    ASSERT_TRUE(signIn) << httplib::to_string(signIn.error());
    ASSERT_EQ(signIn->status, 200) << signIn->body;
    const std::string token = Json::parse(signIn->body)["Token"];

    // The token and the progress live in the shared database: whichever node answers knows them.
    auto saved = c.Post("/api/saveProgress",
                        "token=" + token + "&userid=front-player&coincnt=77&currlevelnum=5&currlevel=0,1,2",
                        "application/x-www-form-urlencoded");
    ASSERT_TRUE(saved);
    EXPECT_EQ(Json::parse(saved->body)["res"], true) << saved->body;
    for (int i = 0; i < 10; ++i) {
        auto read = c.Get("/api/getProgress", {{"token", token}, {"userid", "front-player"}});
        ASSERT_TRUE(read);
        EXPECT_EQ(Json::parse(read->body)["response"]["coinCnt"], 77) << read->body;
    }
    for (int i = 0; i < 20; ++i) {
        auto params = c.Get("/api/getGameParameters", {{"maxdate", "2001-01-01 00:00:00"}, {"geo", "US"}});
        ASSERT_TRUE(params);
        EXPECT_EQ(params->status, 200);
    }
    auto event = c.Post("/api/saveEvent",
                        R"({"geo":"US","uid":"u","oflid":"o","ename":"front","eval":"1","network":"wifi"})",
                        "application/json");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->status, 200) << event->body;
    auto missing = c.Get("/api/getFile", {{"cred", EncryptBlob("dp:20010101.json", front->ivKey)}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    // The nodes see the caller's address as the front names it, not the front's own.
    auto ip = c.Get("/ip");
    ASSERT_TRUE(ip);
    EXPECT_EQ(ip->body, "127.0.0.1");

    // Both nodes took part (their access logs reach the file within a second).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (const auto& node : front->nodes) {
        std::string log = ReadWholeFile(node / "access.log").value_or("");
        EXPECT_NE(log.find("/api/getGameParameters"), std::string::npos) << node;
    }
}

TEST(Deploy, TheFrontLimitsSignInsBodiesAndPlainHttp) {
    BRENVIK_REQUIRE_FRONT(front);
    auto client = front->Client();
    auto& c = *client;
    int limited = 0;
    for (int i = 0; i < 40 && limited == 0; ++i) {
        // A player of its own each time: only the front's per-address limit can refuse.
        auto r = c.Post("/api/authenticate",
                        httplib::Params{{"cred", front->SignInBlob("burst-" + std::to_string(i))}});
        ASSERT_TRUE(r);
        if (r->status == 429) {
            ++limited;
            EXPECT_NE(r->body.find("<html>"), std::string::npos) << "not the front's answer: " << r->body;
        } else {
            EXPECT_EQ(r->status, 200) << r->body;
        }
    }
    EXPECT_EQ(limited, 1) << "40 sign-ins at once from one address were all let through";

    auto big = c.Post("/api/saveProgress", std::string(200 * 1024, 'a'), "application/x-www-form-urlencoded");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);

    httplib::Client plain(front->host, front->port);
    auto r = plain.Get("/connectivity");
    EXPECT_TRUE(!r || r->status == 400) << "plain HTTP was served on the TLS port";
}

}  // namespace
}  // namespace brenvik::server::testing
