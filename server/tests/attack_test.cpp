// What a hostile or broken client sends: the server answers or drops it within bounded memory
// and time, and keeps serving everyone else. The figures under load (idle and slow-header
// floods, peak memory) are in bench_server; these cases stay small.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "raw_connection.h"
#include "test_server.h"

namespace brenvik::server::testing {
namespace {

using namespace std::chrono_literals;

constexpr long long kBodyLimit = 4096;

void Small(ServerSettings& s) {
    s.bodyLimit = kBodyLimit;
    s.eventBodyLimit = 1024;
    s.connectionsPerAddress = 8;
    s.headTimeoutSeconds = 1;
}

std::string Post(const std::string& path, const std::string& extraHeaders, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Refusals by what one request carries: each gets its status (or, for an endless body, the
// connection ends before the client has sent it all), and the server goes on answering.
TEST(Attack, HostileRequestsAreRefusedAndTheServerGoesOn) {
    TestServer server(Backend::Sqlite, Small);
    const std::string lots(100, 'x');
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    std::string manyLines = "GET /connectivity HTTP/1.1\r\nHost: t\r\n";
    for (int i = 0; i < 5000; ++i) manyLines += "X-" + std::to_string(i) + ": " + lots + "\r\n";
    manyLines += "\r\n";
    const std::vector<Case> cases = {
        {"gzip body", Post("/api/saveEvent", "Content-Encoding: gzip\r\n", std::string(64, '\0')), 415},
        {"deflate body", Post("/api/authenticate", "Content-Encoding: deflate\r\n", "xx"), 415},
        {"declared body over the limit", Post("/api/authenticate", "", std::string(kBodyLimit + 1, 'a')), 413},
        {"two lengths that disagree",
         "POST /api/authenticate HTTP/1.1\r\nHost: t\r\nContent-Length: 3\r\nContent-Length: 30\r\n\r\ncred=abc", 400},
        {"thousands of header lines", manyLines, 431},
        {"one endless header line",
         "GET /connectivity HTTP/1.1\r\nHost: t\r\nX-Long: " + std::string(200000, 'h') + "\r\n\r\n", 431},
    };
    for (const Case& c : cases) {
        RawConnection conn(server.port());
        ASSERT_TRUE(conn.connected());
        conn.Send(c.request);
        EXPECT_EQ(StatusOf(conn.ReadUntil("\r\n\r\n", 5s)), c.status) << c.what;
    }
    EXPECT_EQ(server.Client().Get("/connectivity")->status, 200);
}

TEST(Attack, AChunkedBodyIsCutOffAsSoonAsItPassesTheLimit) {
    TestServer server(Backend::Sqlite, Small);
    RawConnection conn(server.port());
    ASSERT_TRUE(conn.Send("POST /api/authenticate HTTP/1.1\r\nHost: t\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n"));
    const std::string chunk = "400\r\n" + std::string(1024, 'a') + "\r\n";
    // 64 MB would be sent if the server kept reading; it answers 413 (or closes) long before.
    int sent = 0;
    while (sent < 65536 && conn.Send(chunk)) {
        ++sent;
        if (sent % 64 == 0 && StatusOf(conn.ReadUntil("\r\n\r\n", 1ms)) == 413) break;
    }
    EXPECT_LT(sent, 65536) << "the whole body was taken in";
    EXPECT_EQ(server.Client().Get("/connectivity")->status, 200);
}

TEST(Attack, RangesAreIgnoredAndTheWholeFileIsSent) {
    TempDir web;
    std::ofstream(web.path / "brenvik.html") << "<!doctype html>page";
    std::ofstream(web.path / "brenvik.js") << std::string(5000, 'j');
    TestServer server(Backend::Sqlite, [&](ServerSettings& s) {
        Small(s);
        s.webDir = web.path;
    });
    std::string ranges = "bytes=0-0";
    for (int i = 1; i < 2000; ++i) ranges += "," + std::to_string(i) + "-" + std::to_string(i);
    for (const std::string& range : {std::string("bytes=0-9"), ranges}) {
        auto r = server.Client().Get("/play/brenvik.js", {{"Range", range}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, std::string(5000, 'j'));
    }
}

TEST(Attack, PipelinedRequestsAreAnsweredInOrder) {
    TestServer server(Backend::Sqlite, Small);
    RawConnection conn(server.port());
    std::string burst;
    for (const char* path : {"/geo/203.0.113.9", "/connectivity", "/geo/198.51.100.1", "/ip"})
        burst += std::string("GET ") + path + " HTTP/1.1\r\nHost: t\r\n\r\n";
    ASSERT_TRUE(conn.Send(burst));
    std::string got = conn.ReadUntil("127.0.0.1", 5s);
    const size_t first = got.find("203.0.113.9"), ok = got.find("\r\n\r\nok"), second = got.find("198.51.100.1"),
                 ip = got.find("\r\n\r\n127.0.0.1");
    ASSERT_NE(ip, std::string::npos) << got;
    EXPECT_TRUE(first < ok && ok < second && second < ip) << got;
}

// One address holds at most connectionsPerAddress connections, whatever they do; another
// address is served at once meanwhile, and a head that never ends is cut off at its deadline.
TEST(Attack, OneAddressCannotHoldTheServer) {
    TestServer server(Backend::Sqlite, Small);
    std::vector<RawConnection> flood;
    for (int i = 0; i < 20; ++i) flood.emplace_back(server.port(), "127.0.0.2");
    // The server closes the extra connections as it accepts them, which on a loaded machine
    // (or under a sanitizer) takes a while: count until the number settles, not after a fixed wait.
    auto countOpen = [&] {
        int open = 0;
        for (auto& c : flood) open += c.connected() && c.StillOpen() ? 1 : 0;
        return open;
    };
    int open = countOpen();
    for (auto until = std::chrono::steady_clock::now() + 5s; open > 8 && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(50ms);
        open = countOpen();
    }
    EXPECT_EQ(open, 8);

    RawConnection slow(server.port(), "127.0.0.3");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(slow.Send("GET /connectivity HTTP/1.1\r\n"));
    bool cut = false;
    for (int i = 0; i < 20 && !cut; ++i) {
        cut = !slow.Send("X-Slow-" + std::to_string(i) + ": 1\r\n") || slow.ClosedWithin(200ms);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(cut);
    EXPECT_LT(took, 3s);

    const auto before = std::chrono::steady_clock::now();
    auto r = server.Client().Get("/connectivity");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
}

TEST(Attack, TrustedProxiesAreNotLimitedPerAddress) {
    TestServer server(Backend::Sqlite, [](ServerSettings& s) {
        Small(s);
        s.trustedProxies = {"127.0.0.4"};
    });
    std::vector<RawConnection> front;
    for (int i = 0; i < 20; ++i) front.emplace_back(server.port(), "127.0.0.4");
    for (auto& c : front) ASSERT_TRUE(c.Send("GET /connectivity HTTP/1.1\r\nHost: t\r\n\r\n"));
    for (auto& c : front) EXPECT_EQ(StatusOf(c.ReadUntil("ok", 5s)), 200);
}

TEST(Attack, AKeptAliveConnectionClosesAfterItsRequestCount) {
    TestServer server(Backend::Sqlite, [](ServerSettings& s) {
        Small(s);
        s.keepAliveRequests = 3;
    });
    RawConnection conn(server.port());
    std::string burst;
    for (int i = 0; i < 5; ++i) burst += "GET /connectivity HTTP/1.1\r\nHost: t\r\n\r\n";
    conn.Send(burst);
    std::string got = conn.ReadUntilClosed(5s);
    size_t answers = 0;
    for (size_t at = got.find("HTTP/1.1 200"); at != std::string::npos; at = got.find("HTTP/1.1 200", at + 1)) ++answers;
    EXPECT_EQ(answers, 3u) << got;
}

}  // namespace
}  // namespace brenvik::server::testing
