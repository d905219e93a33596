// The game against a server that misbehaves in every way at once on every path: it stays
// playable, keeps what it had, and writes nothing outside its folders.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "e2e/driver_helpers.h"
#include "platform/file_util.h"
#include "support/http_test_server.h"

namespace brenvik::e2e {
namespace fs = std::filesystem;
namespace {

// Every fault is a handler that answers all GET and POST paths, so settings, sign-in and progress
// requests meet the same bad reply in one run. For each fault, an offline run first saves progress
// in a fresh folder; a second run then opens that folder against the faulty server, and its last
// state, the request counts and the folder listing are checked. The well-formed answer here sets
// prices of 1, which the price check would catch if a late, cut or failed reply were applied.
const char* kParams =
    R"({"parData":[{"hintCoins":1,"adCoins":1,"multLtrHintCoins":1,"wordHintCoins":1,"oneTimeRew":999,"dailyRew":999,"adFreq":1}],"msgData":[],"shopData":[]})";

// A null answer stands for no server at all: the test then starts no listener and both request
// counters stay at zero.
struct Fault {
    const char* what;
    std::function<void(const httplib::Request&, httplib::Response&)> answer;
};

TEST(OnlineFaults, TheGameStaysPlayableAndKeepsItsProgress) {
    const std::vector<Fault> faults = {
        {"server down", nullptr},
        {"slow past the timeout",
         [](const httplib::Request&, httplib::Response& res) {
             // The client file sets requestTimeout to 1, so 1.8 s is too late. The body is valid,
             // so only its lateness can keep it out.
             std::this_thread::sleep_for(std::chrono::milliseconds(1800));
             res.set_content(kParams, "application/json");
         }},
        {"truncated answer",
         [](const httplib::Request&, httplib::Response& res) {
             // The header announces 1000 bytes, but the provider writes 40 and returns false,
             // which makes httplib abandon the response.
             res.set_content_provider(
                 1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                     sink.write(kParams, 40);
                     return false;  // the connection drops mid-body
                 });
         }},
        {"malformed JSON",
         [](const httplib::Request&, httplib::Response& res) { res.set_content("{\"parData\": [{", "application/json"); }},
        {"wrong types",
         [](const httplib::Request&, httplib::Response& res) {
             // This parses as JSON, so only checks on each field's type can reject it. Settings,
             // sign-in and progress fields share one body because the handler serves every path.
             res.set_content(R"({"parData":[{"hintCoins":"1","oneTimeRew":[999]}],"res":"yes","Token":7,)"
                             R"("response":{"coinCnt":"9","currLevel":5}})",
                             "application/json");
         }},
        {"HTTP 500",
         [](const httplib::Request&, httplib::Response& res) {
             // The body is the valid one, so the status alone marks it as unusable.
             res.status = 500;
             res.set_content(kParams, "application/json");
         }},
        {"10002 forever",
         [](const httplib::Request&, httplib::Response& res) {
             // Sign-in gets this answer too, so renewing never helps; a client that retried until
             // it did would break the bound on authenticate below.
             res.set_content(R"({"res":false,"response":"10002","Token":"t"})", "application/json");
         }},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        ScopedTempDir root("brenvik-faults-e2e");
        test::HttpTestServer server;
        std::atomic<int> authenticate{0}, progress{0};
        if (f.answer) {
            auto any = [&](const httplib::Request& req, httplib::Response& res) {
                if (req.path == "/api/authenticate") ++authenticate;
                if (req.path == "/api/getProgress" || req.path == "/api/saveProgress") ++progress;
                f.answer(req, res);
            };
            server.server.Get(".*", any);
            server.server.Post(".*", any);
            server.Start();
        } else {
            server.port = 1;  // nobody listens there
        }
        Json client = {{"api", server.Url("/api/")},
                       {"publicIpUrl", server.Url("/ip")},
                       {"geoUrl", server.Url("/geo/")},
                       {"connectivityTestUrl", server.Url("/ping")},
                       {"pushUrl", server.Url("/push/")},
                       {"ivKey", "0123456789abcdefghijklmnopqrstuv"},
                       {"pwdKey", "Qz7!ab"},
                       {"requestTimeout", 1}};
        fs::path clientFile = root.path / "client.json";
        ASSERT_TRUE(WriteFileAtomic(clientFile, client.dump()));
        fs::path data = root.path / "game";
        std::vector<std::string> offline = {"--data-dir", data.string(), "--assets",
                                            (fs::path(BRENVIK_FIXTURES) / "core_small").string(), "--seed", "5"};
        // Copied before --offline is added, so both runs share the data folder, assets and seed
        // and differ only in the network flag.
        std::vector<std::string> args = offline;
        args.insert(args.end(), {"--online", clientFile.string()});
        offline.push_back("--offline");

        // Progress made offline first, then a run against the broken server.
        RunResult before = RunScript("tick 1.1\nplay\nselect cats\nselect act\ntick 1\nquit\n", offline);
        ASSERT_EQ(before.exitStatus, 0) << before.errors;

        // Only sat is spelled here; cats and act must come from what the offline run saved.
        RunResult r = RunScript("tick 4\nplay\nselect sat\ntick 1.6\nstate\n", args);
        EXPECT_EQ(r.exitStatus, 0) << r.errors << ::testing::PrintToString(r.Errors());
        ASSERT_FALSE(r.States().empty());
        Json s = r.States().back();
        EXPECT_EQ(s["prices"], Json::array({50, 100, 75})) << "the built-in prices stay";
        // A token may be held only under the 10002 fault, whose answer carries the string "t"; the
        // others send none, or the number 7.
        EXPECT_FALSE(s["online"]["token"].get<bool>() && std::string(f.what) != "10002 forever");
        EXPECT_EQ(s["level"]["found"], Json::array({"cats", "act", "sat"})) << "the earlier words are kept";
        EXPECT_LE(authenticate.load(), 2) << "one sign-in and at most one renewal";
        EXPECT_LE(progress.load(), 4);

        // Nothing outside the game's folders.
        std::vector<std::string> top;
        for (auto& e : fs::directory_iterator(root.path)) top.push_back(e.path().filename().string());
        std::sort(top.begin(), top.end());
        EXPECT_EQ(top, (std::vector<std::string>{"client.json", "game"}));
        for (auto& e : fs::directory_iterator(data)) {
            std::string name = e.path().filename().string();
            // Either folder may be absent, but any other name fails.
            EXPECT_TRUE(name == "data" || name == "cache") << name;
        }
    }
}

}  // namespace
}  // namespace brenvik::e2e
