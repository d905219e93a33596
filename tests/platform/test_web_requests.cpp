// The request runner against a loopback server: what goes on the wire, how outcomes are
// reported, the timeouts, and that callbacks run only in Poll, in completion order.
#include <gtest/gtest.h>

#include <mutex>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/web_requests.h"
#include "support/http_test_server.h"

namespace brenvik {
namespace {

using test::HttpTestServer;

// Keeps what one callback reported. The separate called flag tells a request that has not reported
// from one that reported a failure, as both leave success false.
struct Outcome {
    bool called = false;
    bool success = false;
    std::string text;
};

// The callback writes through a reference, so the Outcome must outlive its request. The text is
// copied because the callback only receives a reference to the string.
RequestCallback Into(Outcome& o) {
    return [&o](bool ok, const std::string& text) {
        o.called = true;
        o.success = ok;
        o.text = text;
    };
}

// Polls until every request has reported (or a few seconds of real time have passed).
void Drain(WebRequests& web) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (web.InFlight() > 0 && std::chrono::steady_clock::now() < end) {
        web.WaitForCompletion(0.05);
        web.Poll();
    }
    HttpTestServer::Settle();
}

class WebRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        web.SetOffline(false);
        srv.server.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> guard(seen);  // handlers run on the server's pool
            lastHeaders = req.headers;
            res.set_content("hello", "text/plain");
        });
        srv.server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> guard(seen);
            lastBody = req.body;
            lastHeaders = req.headers;
            res.set_content("ok", "text/plain");
        });
        srv.server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        // The 1.5 s sleep has to stay above the 0.5 s and 0.3 s timeouts used against this route,
        // and below the 30 s one, or the timeout test no longer tells them apart.
        srv.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        srv.server.Get("/empty", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> guard(seen);
            lastHeaders = req.headers;
            res.set_content("", "text/plain");
        });
        srv.Start();
    }

    // What the handlers write is declared before the server, so that the server (and its
    // handler threads) is gone before it is.
    std::mutex seen;
    httplib::Headers lastHeaders;
    std::string lastBody;
    HttpTestServer srv;
    WebRequests web;
    // What the handlers last saw, read under their lock: the answer reached us through a
    // socket, which orders nothing as far as the thread sanitizer can tell.
    httplib::Headers Headers() {
        std::lock_guard<std::mutex> guard(seen);
        return lastHeaders;
    }
    std::string Body() {
        std::lock_guard<std::mutex> guard(seen);
        return lastBody;
    }
};

TEST_F(WebRequestsTest, GetSendsTheGivenHeadersAndReportsTheBodyOnlyFromPoll) {
    Outcome o;
    web.Get(srv.Url("/echo"), {{"maxdate", "01/01/2001 00:00:00"}, {"geo", "DE"}}, Into(o));
    ASSERT_TRUE(web.WaitForCompletion(5));
    EXPECT_FALSE(o.called) << "callbacks run on the polling thread only";
    web.Poll();
    ASSERT_TRUE(o.called);
    EXPECT_TRUE(o.success);
    EXPECT_EQ(o.text, "hello");
    EXPECT_EQ(Headers().find("maxdate")->second, "01/01/2001 00:00:00");
    EXPECT_EQ(Headers().find("geo")->second, "DE");
    EXPECT_EQ(web.TakeSentLog(), std::vector<std::string>{"GET /echo"});

    // An empty header table adds nothing of ours; an empty body is still a success.
    Outcome e;
    web.Get(srv.Url("/empty"), {}, Into(e));
    Drain(web);
    EXPECT_TRUE(e.success);
    EXPECT_EQ(e.text, "");
    EXPECT_EQ(Headers().count("maxdate"), 0u);
}

TEST_F(WebRequestsTest, FormAndJsonPostsCarryTheirBodiesAndContentTypes) {
    Outcome o;
    web.Post(srv.Url("/form"), {{"coincnt", "-40"}, {"currlevel", "0,1,4"}, {"cred", "A B&C"}}, Into(o));
    Drain(web);
    EXPECT_TRUE(o.success);
    EXPECT_EQ(Body(), "coincnt=-40&currlevel=0%2C1%2C4&cred=A%20B%26C");
    EXPECT_EQ(Headers().find("Content-Type")->second, "application/x-www-form-urlencoded");

    web.K_Post(srv.Url("/form"), R"({"geo":"DE"})", Into(o));
    Drain(web);
    EXPECT_EQ(Body(), R"({"geo":"DE"})");
    EXPECT_EQ(Headers().find("Content-Type")->second, "application/json");
    EXPECT_EQ(Headers().count("Expect"), 0u);
}

TEST_F(WebRequestsTest, FailuresReportTheErrorText) {
    // Two kinds of failure: one server answers with an error status, the other connection is never
    // made.
    Outcome http500, refused;
    web.Get(srv.Url("/fail"), {}, Into(http500));
    web.Get("http://127.0.0.1:1/nothing", {}, Into(refused));  // nobody listens on port 1
    Drain(web);
    EXPECT_FALSE(http500.success);
    // The text is built from the status; the response body, "broken", is not passed on.
    EXPECT_EQ(http500.text, "HTTP 500");
    EXPECT_FALSE(refused.success);
    EXPECT_FALSE(refused.text.empty());
}

TEST_F(WebRequestsTest, ASlowServerEndsInATimeoutAndOthersFinishFirst) {
    web.SetTimeouts({1, 0.5});
    Outcome slow, quick;
    web.Get(srv.Url("/slow"), {}, Into(slow));
    web.Get(srv.Url("/echo"), {}, Into(quick));
    // Filled by comparing the called flags before and after each Poll. The short waits keep the
    // two results in separate polls, since /echo answers at once and /slow ends about half a
    // second later.
    std::vector<std::string> order;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (web.InFlight() > 0 && std::chrono::steady_clock::now() < end) {
        web.WaitForCompletion(0.05);
        bool q = quick.called, s = slow.called;
        web.Poll();
        if (!q && quick.called) order.push_back("quick");
        if (!s && slow.called) order.push_back("slow");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"quick", "slow"}));
    EXPECT_FALSE(slow.success);
    EXPECT_NE(slow.text.find("timed out"), std::string::npos) << slow.text;

    // A request's own timeout overrides the runner's.
    web.SetTimeouts({1, 30});
    // With 30 s in force /slow would answer after 1.5 s and succeed, so a failure here can only
    // come from the request's own 0.3 s.
    Outcome own;
    web.GetWithTimeout(srv.Url("/slow"), 0.3, Into(own));
    Drain(web);
    EXPECT_FALSE(own.success);
}

TEST_F(WebRequestsTest, OfflineSendsNothing) {
    web.SetOffline(true);
    Outcome o;
    // Atomic because the handler would raise it on a server thread while the test reads it here.
    std::atomic<int> hits{0};
    srv.server.Get("/count", [&hits](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("x", "text/plain");
    });
    web.Get(srv.Url("/count"), {}, Into(o));
    Drain(web);
    // Being offline is still reported through the callback, so callers need no separate path for
    // it. The server's hit count and the runner's sent log then show from both ends that nothing
    // went out.
    EXPECT_TRUE(o.called);
    EXPECT_FALSE(o.success);
    EXPECT_EQ(o.text, "offline");
    EXPECT_EQ(hits.load(), 0);
    EXPECT_TRUE(web.TakeSentLog().empty());
}

TEST_F(WebRequestsTest, ManyRequestsInFlightAllReportOnce) {
    // A success adds 1 and a failure 100, so the sum is 50 only if all fifty succeed once. One
    // failure among them would give 149, and one repeated callback 51.
    int calls = 0;
    for (int i = 0; i < 50; ++i)
        web.Get(srv.Url("/echo"), {}, [&calls](bool ok, const std::string&) { calls += ok ? 1 : 100; });
    // Holds even if some requests have already finished, because no Poll has run yet.
    EXPECT_EQ(web.InFlight(), 50);
    Drain(web);
    EXPECT_EQ(calls, 50);
    EXPECT_EQ(web.InFlight(), 0);
}

}  // namespace
}  // namespace brenvik
