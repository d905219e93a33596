// Game parameters that would turn spending into earning: a negative price or reward from the
// server is refused, the built-in value stays and the refusal is logged.
#include <gtest/gtest.h>

#include <limits>

#include "online_harness.h"
#include "platform/log.h"

namespace brenvik {
namespace {

struct LogLines {
    LogLines() {
        old = Log::SetSink([this](LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    ~LogLines() { Log::SetSink(old); }
    bool Has(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    Log::Sink old;
};

TEST(GameParameters, NegativeOrOutOfRangeAmountsAreRefusedAndTheBuiltInOnesStay) {
    struct Case {
        const char* parData;
        int hint, multi, target, ad, adFreq;
        std::vector<std::string> refused;
    };
    const Case cases[] = {
        {R"({"hintCoins":-50,"multLtrHintCoins":40,"wordHintCoins":-1,"adCoins":-15,"oneTimeRew":-200,
             "dailyRew":-25,"adFreq":-2})",
         50, 40, 75, 0, 180, {"hintCoins", "wordHintCoins", "adCoins", "oneTimeRew", "dailyRew", "adFreq"}},
        // 2^31 is no int; minutes that would overflow as seconds are cut.
        {R"({"hintCoins":2147483648,"multLtrHintCoins":0,"wordHintCoins":30,"adCoins":5,"oneTimeRew":0,
             "dailyRew":0,"adFreq":100000000})",
         50, 0, 30, 5, std::numeric_limits<int>::max() / 60 * 60, {"hintCoins"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parData);
        test::OnlineGame g;
        g.Build();
        g.game->gc->SetCoins(1000);
        LogLines log;
        ASSERT_TRUE(g.params->ApplyParameters(std::string(R"({"parData":[)") + c.parData + "]}"));
        EXPECT_EQ(GameController::amounts().coinCostPerHint, c.hint);
        EXPECT_EQ(GameController::amounts().coinCostPerMultiHint, c.multi);
        EXPECT_EQ(GameController::amounts().coinCostPerTargetHint, c.target);
        EXPECT_EQ(GameController::amounts().coinsToReward, c.ad);
        EXPECT_EQ(GameController::amounts().adFreq, c.adFreq);
        EXPECT_GE(GameController::amounts().oneTimeRew, 0);
        EXPECT_GE(GameController::amounts().dailyRew, 0);
        for (const std::string& key : c.refused) EXPECT_TRUE(log.Has("\"" + key + "\" of ")) << key;
        // Rewards granted with the answer never take coins; a hint costs its (built-in) price.
        EXPECT_GE(g.game->gc->Coins(), 1000);
        int before = g.game->gc->Coins();
        g.game->gc->StartLevel(0, 0, 0);
        g.game->gc->ShowHint();
        EXPECT_EQ(g.game->gc->Coins(), before - c.hint);
    }
}

}  // namespace
}  // namespace brenvik
