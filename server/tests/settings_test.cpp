// server.json as an operator writes it: every value is checked, and a refusal names its key.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "access_log.h"
#include "content_files.h"
#include "test_server.h"

namespace brenvik::server::testing {
namespace {

using Json = nlohmann::json;

TEST(ServerSettingsFile, BadValuesAreRefusedNamingTheirKey) {
    const struct {
        Json change;
        const char* error;  // a part of the message
    } cases[] = {
        {{{"threads", 1.9e9}}, "\"threads\" must be a whole number from 4 to 4096"},
        {{{"threads", 1900000000}}, "\"threads\" must be from 4 to 4096"},
        {{{"threads", 18446744073709551615ull}}, "\"threads\" must be from 4 to 4096"},
        {{{"tokenHours", 0}}, "\"tokenHours\" must be from 1"},
        {{{"bodyLimit", "65536"}}, "\"bodyLimit\" must be a whole number"},
        {{{"sqliteSynchronous", "full"}}, "\"sqliteSynchronous\" must be one of \"NORMAL\", \"FULL\""},
        {{{"threds", 8}}, "\"threds\" is not a setting"},
        {{{"trustedProxies", "10.0.0.1"}}, "\"trustedProxies\" must be a list of texts"},
        {{{"defaultCountry", "usa"}}, "\"defaultCountry\" must be a two-letter"},
        {{{"listen", 8080}}, "\"listen\" must be a text"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Json settings = {{"ivKey", std::string(32, 'k')}, {"pwdKey", "pwdkey"}};
        settings.update(c.change);
        std::ofstream(dir.path / "server.json") << settings.dump();
        try {
            ServerSettings::LoadOrCreate(dir.path, nullptr);
            ADD_FAILURE() << "accepted " << c.change.dump();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(ServerSettingsFile, WhatIsWrittenReadsBackTheSame) {
    TempDir dir;
    ServerSettings first = ServerSettings::LoadOrCreate(dir.path, nullptr);
    ServerSettings again = ServerSettings::LoadOrCreate(dir.path, nullptr);
    EXPECT_EQ(again.ToJson(), first.ToJson());
    EXPECT_EQ(again.sqliteSynchronous, "NORMAL");
}

// Plain HTTP only on loopback unless told otherwise: off this machine player ids and tokens
// travel in every request.
TEST(ServerSettingsFile, PlainHttpOffLoopbackNeedsToBeAskedFor) {
    auto listenOnAll = [](bool allow) {
        return [allow](ServerSettings& s) {
            s.listen = "0.0.0.0:0";
            s.allowPlainHttp = allow;
        };
    };
    try {
        TestServer refused(Backend::Sqlite, listenOnAll(false));
        ADD_FAILURE() << "listened on every address without TLS";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("--allow-plain-http"), std::string::npos) << e.what();
    }
    TestServer allowed(Backend::Sqlite, listenOnAll(true));
    EXPECT_EQ(allowed.Client().Get("/connectivity")->status, 200);
}

// The files that hold player ids and addresses are made readable by their owner only; the
// access log reaches its file within a second and is rotated by size.
TEST(ServerSettingsFile, StoredFilesAreOwnerOnlyAndTheAccessLogRotates) {
    namespace fs = std::filesystem;
    auto ownerOnly = [](const fs::path& p) {
        return (fs::status(p).permissions() & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none;
    };
    TestServer server(Backend::Sqlite);
    server.Client().Get("/connectivity");
    EXPECT_TRUE(ownerOnly(server.settings().dataDir / "brenvik.sqlite"));

    TempDir dir;
    const fs::path log = dir.path / "access.log";
    AccessLog access(log.string(), 400);
    access.Write("127.0.0.1", "GET", "/first", 200, 2, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_NE(ReadWholeFile(log).value_or("").find("/first"), std::string::npos) << "not flushed";
    EXPECT_TRUE(ownerOnly(log));
    for (int i = 0; i < 10; ++i) access.Write("127.0.0.1", "GET", "/again" + std::to_string(i), 200, 2, 10);
    access.Flush();
    EXPECT_LE(fs::file_size(log), 400u + 200u);  // at most one line past the limit
    ASSERT_TRUE(fs::exists(dir.path / "access.log.1"));
    EXPECT_TRUE(ownerOnly(dir.path / "access.log.1"));
}

}  // namespace
}  // namespace brenvik::server::testing
