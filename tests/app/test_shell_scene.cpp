// The shell in the real game scene: screen flow and the back stack, the back key, the popup
// manager, locking and completion marks, and every registered screen and popup.
#include <gtest/gtest.h>

#include <functional>

#include "app/shell_harness.h"
#include "e2e/driver_helpers.h"
#include "platform/canvas_group.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "playfield/coin_controller.h"
#include "playfield/popup.h"
#include "shell/reward_popups.h"
#include "shell/screen.h"
#include "shell/shell_registry.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

using Stack = std::vector<std::string>;

TEST_F(ShellScene, ForwardSwitchesPushAndBackBackToAndHomeReturnAlongTheWayTaken) {
    ScreenManager& sm = screens();
    EXPECT_EQ(sm.CurrentScreenId(), "main");
    sm.Back();  // an empty stack: nothing
    EXPECT_EQ(sm.CurrentScreenId(), "main");

    sm.Show("pack");
    sm.Show("pack");  // already current: no second entry
    sm.Show("level");
    sm.Show("game");
    EXPECT_EQ(sm.backStack, (Stack{"main", "pack", "level"}));

    // Back from "game" to "level" swipes to the right: "level" comes in from the left.
    sm.Back();
    Seconds(1.0 / 60);
    EXPECT_EQ(sm.CurrentScreenId(), "level");
    EXPECT_LT(sm.GetScreenById("level")->transform().anchoredPosition.x, 0);
    EXPECT_GT(sm.GetScreenById("game")->transform().anchoredPosition.x, 0);
    Seconds(0.4);
    EXPECT_EQ(sm.GetScreenById("level")->transform().anchoredPosition.x, 0);
    EXPECT_EQ(sm.GetScreenById("game")->Fader().alpha, 0);
    EXPECT_FALSE(sm.GetScreenById("game")->Fader().blocksRaycasts);

    sm.Show("game");
    sm.BackTo("main");  // skips "level" and "pack"
    EXPECT_EQ(sm.CurrentScreenId(), "main");
    EXPECT_TRUE(sm.backStack.empty());

    sm.Show("pack");
    sm.Show("level");
    sm.BackTo("specialpacks");  // not on the stack: home, stack emptied
    EXPECT_EQ(sm.CurrentScreenId(), "main");
    EXPECT_TRUE(sm.backStack.empty());

    sm.Show("pack");
    sm.Home();
    EXPECT_EQ(sm.CurrentScreenId(), "main");
    sm.backStack = {"pack"};
    sm.Home();  // on the home screen: only clears the stack
    EXPECT_EQ(sm.CurrentScreenId(), "main");
    EXPECT_TRUE(sm.backStack.empty());

    sm.Show("main", false, false);  // the three-argument form shows it again and pushes it
    EXPECT_EQ(sm.backStack, (Stack{"main"}));
}

TEST_F(ShellScene, AnUnknownScreenIdSetsTheButtonsButChangesNoScreen) {
    ScreenManager& sm = screens();
    sm.Show("pack");
    sm.MeaningButton->SetActive(true);
    std::vector<std::string> switches;
    sm.OnSwitchingScreens.AddListener([&](const std::string& a, const std::string& b) { switches.push_back(a + ">" + b); });
    sm.Show("no_such_screen");
    EXPECT_EQ(sm.CurrentScreenId(), "pack");
    EXPECT_EQ(sm.backStack, (Stack{"main"}));
    EXPECT_TRUE(switches.empty());
    sm.Show("level");  // a known id hides the meaning button on the menus
    EXPECT_FALSE(sm.MeaningButton->activeSelf());
    EXPECT_EQ(switches, (Stack{"pack>level"}));
}

TEST_F(ShellScene, TheBackKeyClosesTheTopClosablePopupElseGoesBackElseQuitsOnHome) {
    ScreenManager& sm = screens();
    sm.Show("pack");
    Popup* settings = popups().GetPopupById("settings");
    ASSERT_TRUE(settings);
    bool cancelled = false;
    int closings = 0;
    popups().Show(kSettingsPopup, {}, [&](std::optional<PopupClosed> answer) {
        cancelled = !answer;
        ++closings;
    });
    ASSERT_TRUE(Run("key back"));
    Seconds(0.05);
    EXPECT_TRUE(popups().activePopups.empty());
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(sm.CurrentScreenId(), "pack");

    // A popup the back key may not close: the key is used up, nothing changes.
    settings->canAndroidBackClosePopup = false;
    popups().Show(kSettingsPopup);
    ASSERT_TRUE(Run("key back"));
    Seconds(0.05);
    EXPECT_EQ(popups().ActivePopupIds(), (Stack{"settings"}));
    EXPECT_EQ(sm.CurrentScreenId(), "pack");
    settings->Cancel();

    ASSERT_TRUE(Run("key back"));
    Seconds(0.05);
    EXPECT_EQ(sm.CurrentScreenId(), "main");
    EXPECT_FALSE(engine->quitting());
    ASSERT_TRUE(Run("key back"));
    Seconds(0.05);
    EXPECT_TRUE(engine->quitting());
    EXPECT_TRUE(std::filesystem::exists(AppPaths::DataFolder() / "save.json"));  // saved on the way out
}

TEST_F(ShellScene, PopupsOpenByIdOnceAndCallTheirCallbackOncePerClosing) {
    PopupManager& pm = popups();
    EXPECT_FALSE(pm.Show(PopupKey<NoPayload, PopupClosed>{"no_such_popup"}));
    EXPECT_TRUE(pm.activePopups.empty());

    std::vector<std::string> calls;
    pm.Show(kDailyRewardPopup, {20, 100, 120}, [&](auto) { calls.push_back("first"); });
    pm.Show(kDailyRewardPopup, {20, 100, 120}, [&](auto) { calls.push_back("second"); });
    pm.Show(kSettingsPopup);
    EXPECT_EQ(pm.ActivePopupIds(), (Stack{"DailyRewardPopup", "settings"}));

    auto* daily = dynamic_cast<CoinGrantedPopup*>(pm.GetPopupById("DailyRewardPopup"));
    ASSERT_TRUE(daily);
    daily->OnClaimButtonClicked();
    daily->OnClaimButtonClicked();
    EXPECT_EQ(calls, (Stack{"second"}));  // the newer callback, once
    EXPECT_EQ(pm.ActivePopupIds(), (Stack{"settings"}));
    // Closing flies five coins into the counter.
    EXPECT_EQ(CoinController::Instance()->flyingCoins(), CoinGrantedPopup::kFlyingCoins);
    Seconds(2);
    EXPECT_EQ(CoinController::Instance()->flyingCoins(), 0);

    // A callback may open the next popup at once.
    pm.Show(kOneTimeRewardPopup, {5, 120, 125}, [&](auto) { pm.Show(kOneTimeRewardPopup, {1, 2, 3}); });
    pm.GetPopupById("oneTimeRewPopup")->Cancel();
    EXPECT_EQ(pm.ActivePopupIds(), (Stack{"settings", "oneTimeRewPopup"}));
    Seconds(1);
    EXPECT_TRUE(pm.GetPopupById("oneTimeRewPopup")->gameObject().activeSelf());  // its fade-out was undone
}

// Each key names a registered popup that takes the key's payload; a request with data of
// another kind is refused whole (nothing opens, no callback), as is one queued.
TEST_F(ShellScene, EveryPopupKeyOpensItsPopupAndOtherDataIsRefused) {
    PopupManager& pm = popups();
    const std::string consent = "consent";
    struct Case { std::string id; std::function<bool()> open; };
    const std::vector<Case> cases = {
        {"level_complete", [&] { return pm.Show(kLevelCompletePopup, {gc().CurrentActiveLevel()}); }},
        {"dailyAndSpecialComplet", [&] { return pm.Show(kDailyOrSpecialCompletePopup); }},
        {"not_enough_coins", [&] { return pm.Show(kNotEnoughCoinsPopup); }},
        {"DailyRewardPopup", [&] { return pm.Show(kDailyRewardPopup, {1, 2, 3}); }},
        {"oneTimeRewPopup", [&] { return pm.Show(kOneTimeRewardPopup, {1, 2, 3}); }},
        {"reward_ad_granted", [&] { return pm.Show(kRewardAdGrantedPopup, {1, 2, 3}); }},
        {"settings", [&] { return pm.Show(kSettingsPopup); }},
        {"signed_in", [&] { return pm.Show(kSignedInPopup); }},
        {"sign_in_not_synced", [&] { return pm.Show(kNotSyncedPopup); }},
        {"consent", [&] { return pm.Show(ConsentPopup(consent)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(c.open());
        EXPECT_EQ(pm.ActivePopupIds(), (Stack{c.id}));
        EXPECT_TRUE(pm.CloseActivePopup());
        Seconds(0.4);
    }

    int answers = 0;
    const PopupKey<CoinGrant, PopupClosed> wrong{"settings"};
    EXPECT_FALSE(pm.Show(wrong, {20, 100, 120}, [&](auto) { ++answers; }));
    pm.Queue(wrong, {20, 100, 120}, [&](auto) { ++answers; });
    Seconds(0.4);
    EXPECT_TRUE(pm.activePopups.empty());
    EXPECT_EQ(answers, 0);
}

// Locks and completion marks of packs, categories and the shown level list, for progress
// positions, with and without the debug switch. Marks: "L" locked, "C" completed, "-" open.
TEST_F(ShellScene, LocksAndCompletionMarksFollowTheProgressPosition) {
    struct Case {
        ProgressPosition at;
        // Packs then their categories: "Harbour[Ropes Empty] Lighthouse[Lamps]"; then the
        // level list of Ropes.
        std::string packs, ropesLevels;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, false, false}, "-[- L] L[L]", "- L"},
        {{0, 0, 1, false, false}, "-[- L] L[L]", "- -"},
        {{0, 1, 0, false, false}, "-[C -] L[L]", "- -"},
        {{1, 0, 0, false, false}, "C[C C] -[-]", "- -"},
        {{1, 0, 1, true, false}, "C[C C] C[C]", "- -"},
        {{0, 0, 0, false, true}, "-[- -] -[-]", "- -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.at));
        ShowProgressAt(c.at);
        Json state = State();
        auto mark = [](const Json& item) {
            return std::string(item["locked"] ? "L" : item["completed"] ? "C" : "-");
        };
        std::string packs;
        for (const Json& p : state["packs"]) {
            if (!packs.empty()) packs += " ";
            packs += mark(p) + "[";
            for (size_t i = 0; i < p["categories"].size(); ++i)
                packs += (i ? " " : "") + mark(p["categories"][i]);
            packs += "]";
        }
        EXPECT_EQ(packs, c.packs);
        std::string levels;
        for (const Json& l : state["levels"]) levels += (levels.empty() ? "" : " ") + mark(l);
        EXPECT_EQ(levels, c.ropesLevels);
        EXPECT_EQ(state["playCaption"].is_null(), false);
    }
}

TEST_F(ShellScene, WithEveryLevelDoneThePlayButtonIsHiddenAndItsCaptionKept) {
    const std::string before = ui().playButtonText->text;
    gc().SetPosition({1, gc().NextCategoryIndex(), 1, true});
    screens().Show("pack");
    screens().Home();
    Json state = State();
    EXPECT_TRUE(state["playCaption"].is_null());
    EXPECT_EQ(ui().playButtonText->text, before);
    EXPECT_FALSE(Run("play"));
}

TEST_F(ShellScene, AButtonOfTheLevelCompletePopupShowsTheFinalCoinsAtOnce) {
    PlayFromTheLevelList();
    ASSERT_TRUE(Run("select cats"));
    ASSERT_TRUE(Run("select sat"));
    Seconds(e2e::kShareStepSeconds);  // the share step opens; closing it completes the level
    ASSERT_TRUE(Run("tap DismissBtn"));
    Seconds(0.9);  // the popup opens half a second after the completion and zooms in
    ASSERT_EQ(popups().ActivePopupIds(), (Stack{"level_complete"}));
    ASSERT_TRUE(Run("tap CloseButton"));  // "back" before the coins flew
    Json state = State();
    EXPECT_EQ(state["coinsShown"], std::to_string(gc().Coins()));
    Seconds(0.4);
    // "back" leaves the solved board (its state was reset for a replay) for the level list.
    EXPECT_EQ(screens().CurrentScreenId(), "level");
    EXPECT_TRUE(popups().activePopups.empty());
}

// Every screen and popup that is registered opens, draws and closes.
struct EveryId : ShellScene, ::testing::WithParamInterface<std::string> {};

TEST_P(EveryId, OpensDrawsAndCloses) {
    const std::string id = GetParam();
    ASSERT_TRUE(Run("play"));  // a level is current (the level-complete popup shows it)
    Seconds(0.4);
    if (screens().GetScreenById(id)) {
        screens().Home();
        Seconds(0.4);
        screens().Show(id);
        Seconds(0.4);
        EXPECT_EQ(screens().CurrentScreenId(), id);
        engine->DrawFull();
        if (id != "main") {
            screens().Back();
            Seconds(0.4);
            EXPECT_EQ(screens().CurrentScreenId(), "main");
        }
        return;
    }
    if (id == "level_complete")
        ASSERT_TRUE(popups().Show(kLevelCompletePopup, {gc().CurrentActiveLevel(), false, 0, 4, 10, 100, 110, 1, 110, 111, false}));
    else
        ASSERT_TRUE(popups().OpenWithNumbers(id, {20, 100, 120}));
    Seconds(0.4);
    engine->DrawFull();
    EXPECT_EQ(popups().ActivePopupIds(), (Stack{id}));
    EXPECT_TRUE(popups().CloseActivePopup());
    Seconds(0.4);
    EXPECT_TRUE(popups().activePopups.empty());
    EXPECT_FALSE(popups().GetPopupById(id)->gameObject().activeSelf());
}

std::vector<std::string> AllIds() {
    std::vector<std::string> ids;
    for (const ScreenEntry& s : ShellRegistry::Screens()) ids.push_back(s.id);
    for (const PopupEntry& p : ShellRegistry::Popups()) ids.push_back(p.id);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(Shell, EveryId, ::testing::ValuesIn(AllIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
