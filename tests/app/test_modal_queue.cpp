// Cards that open by themselves wait their turn: one at a time, the consent question first,
// none over the share step, an ad or a server message.
#include <gtest/gtest.h>

#include "app/shell_harness.h"
#include "e2e/driver_helpers.h"
#include "online/server_messages.h"
#include "platform/modal_queue.h"
#include "shell/house_ad_view.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

using Ids = std::vector<std::string>;
const std::string kConsent = "consent";

struct Cards : ShellScene {
    ModalQueue& queue() { return *ModalQueue::Get(); }
    void Take(const std::string& expected) {
        ASSERT_EQ(popups().ActivePopupIds(), (Ids{expected}));
        ASSERT_TRUE(Run("key back"));
        Seconds(0.1);
    }
    void QueueServerMessage() {
        getMsgPopup::getMsgDatas = {{"1", "S", "News", "Hello", "1", ""}};
        queue().Enqueue("server messages", [] { getMsgPopup::Instance()->GetMsgPopupTxt(); });
    }
};

TEST_F(Cards, TheFirstStartsCardsOpenOneAtATimeWithTheConsentQuestionFirst) {
    // The welcome gift opens at once; the bonus, the message and then the question wait.
    popups().Queue(kOneTimeRewardPopup, {50, 100, 150});
    popups().Queue(kDailyRewardPopup, {25, 150, 175});
    QueueServerMessage();
    popups().Queue(ConsentPopup(kConsent), {}, {}, true);
    EXPECT_EQ(queue().Waiting(), (Ids{"consent", "DailyRewardPopup", "server messages"}));
    Seconds(0.5);
    Take("oneTimeRewPopup");
    Take("consent");
    Take("DailyRewardPopup");
    EXPECT_TRUE(popups().activePopups.empty());
    EXPECT_EQ(getMsgPopup::Instance()->OpenCount(), 1);
    EXPECT_TRUE(queue().Waiting().empty());
    ASSERT_TRUE(Run("key back"));
    Seconds(0.1);
    EXPECT_EQ(getMsgPopup::Instance()->OpenCount(), 0);
}

TEST_F(Cards, ACardWaitsForTheShareStepAnAdAndAMessageCard) {
    HouseAdView* view = HouseAdView::Instance();
    ASSERT_TRUE(view);
    view->ShowFullScreen(HouseAdView::Overlay::Reward, {}, 1, {});
    popups().Queue(kDailyRewardPopup, {25, 150, 175});
    Seconds(2);
    EXPECT_TRUE(popups().activePopups.empty());  // not over the ad
    ASSERT_TRUE(Run("tap CloseAdButton"));
    Seconds(0.1);
    Take("DailyRewardPopup");

    QueueServerMessage();
    popups().Queue(kOneTimeRewardPopup, {50, 100, 150});
    Seconds(0.5);
    EXPECT_TRUE(popups().activePopups.empty());  // not over the message card
    ASSERT_TRUE(Run("key back"));
    Seconds(0.1);
    Take("oneTimeRewPopup");

    ASSERT_TRUE(Run("play"));
    ASSERT_TRUE(Run("select cats"));
    ASSERT_TRUE(Run("select sat"));
    Seconds(0.3);  // the share step is open
    popups().Queue(kDailyRewardPopup, {25, 175, 200});
    Seconds(e2e::kShareStepSeconds);
    EXPECT_TRUE(popups().activePopups.empty());
    ASSERT_TRUE(Run("tap DismissBtn"));
    Seconds(0.1);
    // The level-complete card opens as always, half a second later; the bonus waits for it.
    Seconds(0.8);
    Take("level_complete");
    Take("DailyRewardPopup");
}

}  // namespace
