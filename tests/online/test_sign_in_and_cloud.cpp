// Sign-in, token renewal and the cloud copy of progress against a loopback server.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "online/credential.h"
#include "online_harness.h"
#include "platform/file_util.h"
#include "platform/games_service.h"
#include "platform/json_reader.h"

namespace brenvik {
namespace {

struct ServerLog {
    std::mutex mutex;
    std::vector<std::string> creds;       // decrypted sign-in plaintexts
    std::vector<httplib::Params> saves;   // saveProgress forms
    std::atomic<int> gets{0};
    // The test reads copies taken under the lock the handlers write under (their answers
    // reach it through sockets, which order nothing for the thread sanitizer).
    template <typename T>
    T Read(const T& field) {
        std::lock_guard lock(mutex);
        return field;
    }
};

// "authenticate" that checks the credential and issues token "T<n>".
void ServeAuthenticate(test::OnlineGame& g, ServerLog& log, const std::string& answer = "") {
    // The answer is captured by value because the handler outlives this call; the log is captured
    // by reference and must outlive the server.
    g.server.server.Post("/api/authenticate", [&log, answer](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(log.mutex);
        log.creds.push_back(Helper::ReadCredential(req.get_param_value("cred"), test::kIvKey));
        // The number is taken after the credential is added, so the first sign-in gets T1 and each
        // renewal the next one. A non-empty answer replaces this body entirely.
        res.set_content(answer.empty() ? R"({"res":true,"Token":"T)" + std::to_string(log.creds.size()) + "\"}" : answer,
                        "application/json");
    });
}

TEST(SignIn, IssuesOnePlayerIdKeptApartFromTheSaveAndSignsInWithIt) {
    std::string firstToken;
    ServerLog log;  // outlives the game's server, whose threads may still be answering
    test::OnlineGame g;
    ServeAuthenticate(g, log);
    g.server.server.Get("/api/getProgress", [&log, &firstToken](const httplib::Request& req, httplib::Response& res) {
        if (++log.gets == 1) firstToken = req.get_header_value("token");
        res.set_content(R"({"res":true,"response":{"playerID":"x","coinCnt":0,"currLevelNum":0,"currLevel":"0"}})",
                        "application/json");
    });
    g.StartOnline();
    std::vector<SignIn::Outcome> outcomes;
    g.signIn->LoginGPG([&](SignIn::Outcome o) { outcomes.push_back(o); });
    g.Drain();
    EXPECT_EQ(outcomes, (std::vector<SignIn::Outcome>{SignIn::Outcome::SignedIn}));
    EXPECT_TRUE(SignIn::isLoggedIn);
    EXPECT_EQ(SignIn::token, "T1");
    EXPECT_EQ(log.gets.load(), 1);
    EXPECT_EQ(firstToken, "T1");
    std::string id = GamesService::Shared().LocalPlayerId();
    EXPECT_EQ(id.size(), 32u);
    ASSERT_EQ(log.Read(log.creds).size(), 1u);
    EXPECT_EQ(log.Read(log.creds)[0], id + ":" + id + "a" + test::kPwdKey);
    auto account = ReadFile(AppPaths::DataFolder() / "account.json");
    ASSERT_TRUE(account);
    EXPECT_NE(account->find(id), std::string::npos);

    // The next run signs in with the same id.
    GamesService::Shared().Reset();
    g.signIn->LoginGPG();
    g.Drain();
    EXPECT_EQ(GamesService::Shared().LocalPlayerId(), id);
}

TEST(SignIn, AFailedGamesServiceSignInShowsThePanelAndSendsNothing) {
    test::OnlineGame g;
    g.StartOnline();
    GameObject& panel = g.game->scene->CreateObject("gameplayAccountMsgPopup");
    panel.SetActive(false);
    g.signIn->gameplayAccountMsgPopup = &panel;
    g.Settings().SetString("gamesServiceSignIn", "fail");
    g.Sent();
    std::vector<SignIn::Outcome> outcomes;
    g.signIn->LoginGPG([&](SignIn::Outcome o) { outcomes.push_back(o); });
    g.Drain();
    EXPECT_EQ(outcomes, (std::vector<SignIn::Outcome>{SignIn::Outcome::GamesServiceFailed}));
    EXPECT_FALSE(SignIn::isLoggedIn);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(g.Sent().empty());
    g.signIn->okBtnGamePlayMsgPopup();
    EXPECT_FALSE(panel.activeSelf());
}

TEST(SignIn, AnAnswerWithoutTokenLeavesItEmptyAndStillDownloads) {
    ServerLog log;  // outlives the game's server, whose threads may still be answering
    test::OnlineGame g;
    ServeAuthenticate(g, log, R"({"res":true})");
    g.server.server.Get("/api/getProgress", [&log](const httplib::Request&, httplib::Response& res) {
        ++log.gets;
        res.set_content(R"({"res":false,"response":"10001"})", "application/json");
    });
    g.StartOnline();
    std::vector<SignIn::Outcome> outcomes;
    g.signIn->LoginGPG([&](SignIn::Outcome o) { outcomes.push_back(o); });
    g.Drain();
    EXPECT_EQ(outcomes, (std::vector<SignIn::Outcome>{SignIn::Outcome::ServerNotReached}));  // no token
    EXPECT_EQ(SignIn::token, "");
    EXPECT_EQ(log.gets.load(), 1);
}

// A server that answers "10002" to every token: one renewal and one repeat per call, then the
// call ends; local progress is untouched. A read refused that way holds the uploads; the next
// sign-in's read, answered, lets them go.
TEST(CloudProgress, RenewalIsBoundedWhenTheServerKeepsRefusingTokens) {
    ServerLog log;  // outlives the game's server, whose threads may still be answering
    test::OnlineGame g;
    ServeAuthenticate(g, log);
    g.server.server.Post("/api/saveProgress", [&log](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(log.mutex);
        log.saves.push_back(req.params);
        res.set_content(R"({"res":false,"response":"10002"})", "application/json");
    });
    g.server.server.Get("/api/getProgress", [&log](const httplib::Request&, httplib::Response& res) {
        res.set_content(++log.gets <= 2 ? R"({"res":false,"response":"10002"})"
                                        : R"({"res":true,"response":{"playerID":"x","coinCnt":0,"currLevelNum":0,"currLevel":"0"}})",
                        "application/json");
    });
    g.StartOnline();
    g.signIn->LoginGPG();  // sign-in, then a download that is refused twice
    g.Drain();
    EXPECT_EQ(log.gets.load(), 2);
    EXPECT_EQ(log.Read(log.creds).size(), 2u) << "the sign-in and one renewal";
    EXPECT_EQ(g.cloud->restore(), CloudProgress::RestoreState::Failed);

    g.game->gc->SetCoins(77);
    g.cloud->saveGame();
    g.Drain();
    EXPECT_TRUE(log.Read(log.saves).empty()) << "nothing over a copy that could not be read";

    g.signIn->LoginGPG();  // read, no copy: the local progress goes up, refused twice
    g.Drain();
    g.Frames(120);
    g.Drain();
    EXPECT_EQ(g.cloud->restore(), CloudProgress::RestoreState::Done);
    EXPECT_EQ(log.Read(log.saves).size(), 2u);
    EXPECT_EQ(log.Read(log.creds).size(), 4u);
    EXPECT_EQ(g.game->gc->Coins(), 77);
    ASSERT_FALSE(log.Read(log.saves).empty());
    auto field = [&](const char* k) { return log.Read(log.saves)[0].find(k)->second; };
    EXPECT_EQ(field("coincnt"), "77");
    EXPECT_EQ(field("currlevel"), "0,0,0");
    EXPECT_EQ(field("currlevelnum"), "1");
    EXPECT_EQ(field("userid"), GamesService::Shared().LocalPlayerId());
    EXPECT_EQ(log.Read(log.saves)[1].find("token")->second, "T4") << "the repeat carries the renewed token";
}

// An upload asked for while the read is under way waits for it: it goes once the read has
// succeeded (after failed tries), and never when every try failed.
TEST(CloudProgress, UploadsWaitForTheReadOfTheCloudCopy) {
    const struct {
        const char* what;
        int failedReads;  // answered 503 before the read succeeds
        CloudProgress::RestoreState end;
        size_t saves;
    } cases[] = {
        {"read at once", 0, CloudProgress::RestoreState::Done, 1},
        {"read at the third try", 2, CloudProgress::RestoreState::Done, 1},
        {"every try fails", CloudProgress::kReadTries, CloudProgress::RestoreState::Failed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServerLog log;  // outlives the game's server, whose threads may still be answering
        test::OnlineGame g;
        ServeAuthenticate(g, log);
        std::vector<std::string> order;
        g.server.server.Post("/api/saveProgress", [&](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(log.mutex);
            log.saves.push_back(req.params);
            order.push_back("save");
            res.set_content(R"({"res":true,"response":{"playerID":"x","coinCnt":0,"currLevelNum":2,"currLevel":"0,0,1"}})",
                            "application/json");
        });
        g.server.server.Get("/api/getProgress", [&](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(log.mutex);
            order.push_back("get");
            if (++log.gets <= c.failedReads) {
                res.status = 503;
                return;
            }
            // The copy is behind the local progress, which therefore goes up.
            res.set_content(R"({"res":true,"response":{"playerID":"x","coinCnt":5,"currLevelNum":1,"currLevel":"0,0,0"}})",
                            "application/json");
        });
        g.StartOnline();
        g.game->gc->getLvlIndex(0, 0, 1);
        g.game->gc->SetNextLevelIndices();
        g.signIn->LoginGPG();
        g.cloud->saveGame();  // a completion while the read is under way
        EXPECT_EQ(g.cloud->restore(), CloudProgress::RestoreState::Pending);
        for (int i = 0; i < 12; ++i) {  // the pauses between tries: 1, 2 and 4 s of game time
            g.Drain();
            g.Frames(60);
        }
        EXPECT_EQ(g.cloud->restore(), c.end);
        EXPECT_EQ(log.gets.load(), std::min(c.failedReads + 1, CloudProgress::kReadTries));
        EXPECT_EQ(log.Read(log.saves).size(), c.saves) << "one upload, after the read";
        if (!order.empty()) {
            EXPECT_EQ(order.front(), "get");
        }
        EXPECT_EQ(g.game->gc->NextLevelIndex(), 1);
    }
}

TEST(CloudProgress, RestoreNeverMovesThePlayerBackwards) {
    using O = CloudProgress::Outcome;
    struct Case {
        const char* what;
        const char* response;
        O outcome;
        std::array<int, 3> next;
        int coins;
        bool allDone = false;
    };
    // The local player is at pack 0, category 1, level 0 with 90 coins, 30 of them a reward
    // paid in this run.
    const Case cases[] = {
        {"further: taken with its coins, the reward on top", R"({"coinCnt":340,"currLevelNum":4,"currLevel":"1,0,0"})", O::Taken, {1, 0, 0}, 370},
        {"further with zero coins keeps the coins", R"({"coinCnt":0,"currLevelNum":4,"currLevel":"1,0,0"})", O::Taken, {1, 0, 0}, 90},
        {"every level done: one past the last", R"({"coinCnt":500,"currLevelNum":0,"currLevel":"1,0,1"})", O::Taken, {1, 0, 1}, 530, true},
        {"behind: the local copy is uploaded", R"({"coinCnt":500,"currLevelNum":2,"currLevel":"0,0,1"})", O::Kept, {0, 1, 0}, 90},
        {"the same position", R"({"coinCnt":500,"currLevelNum":3,"currLevel":"0,1,0"})", O::Kept, {0, 1, 0}, 90},
        {"no position", R"({"coinCnt":500,"currLevelNum":0,"currLevel":"0,0,0"})", O::Kept, {0, 1, 0}, 90},
        {"outside the catalogue", R"({"coinCnt":500,"currLevelNum":99,"currLevel":"7,0,0"})", O::Unusable, {0, 1, 0}, 90},
        {"past the last level by two", R"({"coinCnt":500,"currLevelNum":0,"currLevel":"1,0,2"})", O::Unusable, {0, 1, 0}, 90},
        {"not a position", R"({"coinCnt":500,"currLevelNum":9,"currLevel":"1,x,0"})", O::Unusable, {0, 1, 0}, 90},
        {"wrong types", R"({"coinCnt":"500","currLevelNum":4,"currLevel":"1,0,0"})", O::Unusable, {0, 1, 0}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::OnlineGame g;
        g.Build();
        GameController& gc = *g.game->gc;
        gc.getLvlIndex(0, 1, 0);
        gc.SetNextLevelIndices();
        ASSERT_EQ((std::array<int, 3>{gc.NextPackIndex(), gc.NextCategoryIndex(), gc.NextLevelIndex()}),
                  (std::array<int, 3>{0, 1, 0}));
        gc.SetCoins(60);
        gc.GrantReward(30);
        EXPECT_EQ(g.cloud->Restore(c.response), c.outcome);
        EXPECT_EQ((std::array<int, 3>{gc.NextPackIndex(), gc.NextCategoryIndex(), gc.NextLevelIndex()}), c.next);
        EXPECT_EQ(gc.Coins(), c.coins);
        EXPECT_EQ(gc.LastLevelCompleted(), c.allDone);
        if (c.outcome == O::Taken) {
            // Every level before the position is completed.
            for (auto* id : {"h-cats", "h-teab", "s-dogs"}) {
                auto state = gc.GetLevelSaveData(id);
                ASSERT_TRUE(state) << id;
                EXPECT_TRUE(state->completed) << id;
            }
            // The reward came on top once: a second restore does not add it again.
            EXPECT_EQ(g.cloud->Restore(R"({"coinCnt":700,"currLevelNum":0,"currLevel":"1,0,1"})"),
                      c.allDone ? O::Kept : O::Taken);
            if (!c.allDone) {
                EXPECT_EQ(gc.Coins(), c.coins == 90 ? 730 : 700) << "the reward once, under the first balance taken";
            }
        }
    }
}

}  // namespace
}  // namespace brenvik
