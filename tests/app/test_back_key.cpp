// The device back key over what is not a popup: the share step, a full-screen ad and the
// server message cards take the key first, so it never changes the screen underneath.
#include <gtest/gtest.h>

#include "app/shell_harness.h"
#include "e2e/driver_helpers.h"
#include "online/server_messages.h"
#include "platform/back_key_stack.h"
#include "shell/house_ad_view.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

using Ids = std::vector<std::string>;

struct BackKey : ShellScene {
    void Back(double then = 0.05) {
        ASSERT_TRUE(Run("key back"));
        Seconds(then);
    }
};

TEST_F(BackKey, DismissesTheShareStepLikeItsButtonAndLeavesTheScreen) {
    PlayFromTheLevelList();
    ASSERT_TRUE(Run("select cats"));
    ASSERT_TRUE(Run("select sat"));
    Seconds(0.3);  // the step is open (still unseen while the board waves)
    ASSERT_TRUE(State()["share"]["open"]);
    Back();
    Json state = State();
    EXPECT_FALSE(state["share"]["open"]);
    EXPECT_EQ(state["screen"], "game");
    EXPECT_TRUE(state["level"]["completed"]);  // completed as the dismiss button does
    Seconds(0.9);
    EXPECT_EQ(popups().ActivePopupIds(), (Ids{"level_complete"}));
    // Then the key goes on to the card, which goes back to the level list.
    Back(0.4);
    EXPECT_EQ(screens().CurrentScreenId(), "level");
    EXPECT_TRUE(popups().activePopups.empty());
}

TEST_F(BackKey, DoesNothingWhileAnAdCoversTheGame) {
    PlayFromTheLevelList();
    HouseAdView* view = HouseAdView::Instance();
    ASSERT_TRUE(view);
    int closings = 0;
    view->ShowFullScreen(HouseAdView::Overlay::Interstitial, {}, 3, [&](bool) { ++closings; });
    Back(0.4);
    Back(0.4);
    EXPECT_EQ(screens().CurrentScreenId(), "game");
    EXPECT_EQ(view->overlay(), HouseAdView::Overlay::Interstitial);
    EXPECT_EQ(closings, 0);
    Seconds(3);
    ASSERT_TRUE(Run("tap CloseAdButton"));
    EXPECT_EQ(closings, 1);
    Back(0.4);  // the ad is gone: the key works again
    EXPECT_EQ(screens().CurrentScreenId(), "level");
}

TEST_F(BackKey, ClosesServerMessageCardsOneByOneOnTheHomeScreen) {
    getMsgPopup* messages = getMsgPopup::Instance();
    ASSERT_TRUE(messages);
    getMsgPopup::getMsgDatas = {{"1", "S", "News", "First", "1", ""}, {"2", "S", "More", "Second", "2", ""}};
    messages->GetMsgPopupTxt();
    ASSERT_EQ(messages->OpenCount(), 2);
    Back();
    EXPECT_EQ(messages->OpenCount(), 1);
    EXPECT_FALSE(engine->quitting());
    Back();
    EXPECT_EQ(messages->OpenCount(), 0);
    EXPECT_FALSE(messages->GetMsgPopupPanel->activeSelf());
    EXPECT_FALSE(engine->quitting());
    EXPECT_TRUE(BackKeyStack::Get()->empty());
    Back();  // nothing left up: the key quits on the home screen as before
    EXPECT_TRUE(engine->quitting());
}

TEST_F(BackKey, PressesTheButtonOfAnOnlineNoticeCard) {
    // The sign-in failure panel, the push card and the daily-puzzle notice are cards too.
    for (const char* name : {"gameplayAccountMsgPopup", "fcmMsgPopupPanel", "DailyPuzzlePopupPanel"}) {
        SCOPED_TRACE(name);
        GameObject* card = engine->scene()->Find(std::string("Canvas/Popups/") + name);
        ASSERT_TRUE(card);
        card->SetActive(true);
        Back();
        EXPECT_FALSE(card->activeSelf());
        EXPECT_FALSE(engine->quitting());
        EXPECT_EQ(screens().CurrentScreenId(), "main");
    }
}

TEST(BackKeyStackOrder, TheNewestHandlerAnswersAndMayRemoveItself) {
    Scene scene("back-key-stack");
    BackKeyStack* stack = BackKeyStack::Get();
    ASSERT_TRUE(stack);
    EXPECT_EQ(BackKeyStack::Get(), stack);  // one per scene
    EXPECT_FALSE(stack->HandleBackKey());
    std::vector<std::string> calls;
    BackKeyHold first, second;
    first.Push([&] { calls.push_back("first"); });
    second.Push([&] {
        calls.push_back("second");
        second.Remove();
    });
    EXPECT_TRUE(stack->HandleBackKey());
    EXPECT_TRUE(stack->HandleBackKey());
    first.Remove();
    first.Remove();  // twice: nothing
    EXPECT_FALSE(stack->HandleBackKey());
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
}

// On the home screen the key quits; a host that cannot end the game (the web page) takes the
// request instead, and the game goes on until the host leaves.
TEST_F(BackKey, OnTheHomeScreenQuitsOrHandsTheQuitToItsHost) {
    Seconds(0.5);
    ASSERT_EQ(screens().CurrentScreenId(), "main");
    int asked = 0;
    engine->SetQuitRequestHandler([&] { ++asked; });
    Back();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(engine->quitting());
    EXPECT_EQ(State()["screen"], "main");
    engine->SetQuitRequestHandler({});
    Back();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(engine->quitting());
}

}  // namespace
