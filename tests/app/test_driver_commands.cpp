// The script driver against the real game scene: `start` past open popups, `tap` among
// buttons of one name, and `layout.buttons` agreeing with `buttons`.
#include <gtest/gtest.h>

#include <set>

#include "app/shell_harness.h"
#include "platform/button.h"
#include "playfield/popup.h"
#include "playfield/ui_factory.h"
#include "shell/screen.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

using Ids = std::vector<std::string>;

std::string LastError(const std::ostringstream& out) {
    std::string text = out.str();
    const size_t at = text.rfind("{\"error\"");
    return at == std::string::npos ? std::string() : Json::parse(text.substr(at))["error"].get<std::string>();
}

TEST_F(ShellScene, StartClosesOpenPopupsFirstOrNamesTheOneThatCannotClose) {
    popups().Show(kSettingsPopup);
    popups().Show(kDailyRewardPopup, {20, 100, 120});
    Seconds(0.4);
    ASSERT_TRUE(Run("start 0 0 1"));
    Seconds(0.4);
    EXPECT_TRUE(popups().activePopups.empty());
    EXPECT_EQ(screens().CurrentScreenId(), "game");
    EXPECT_EQ(gc().CurrentActiveLevel()->levelData->Id(), "h-teab");

    Popup* settings = popups().GetPopupById("settings");
    settings->canAndroidBackClosePopup = false;
    popups().Show(kSettingsPopup);
    EXPECT_FALSE(Run("start 0 0 0"));
    EXPECT_EQ(LastError(out), "start: the popup settings is open and cannot be closed");
    EXPECT_EQ(gc().CurrentActiveLevel()->levelData->Id(), "h-teab");  // nothing started under it
    EXPECT_EQ(popups().ActivePopupIds(), (Ids{"settings"}));
}

TEST_F(ShellScene, TapPicksTheOneOfSeveralButtonsATapWouldReachOrSaysItIsAmbiguous) {
    int onHome = 0, onPacks = 0;
    auto twin = [](Screen& screen, Vector2 at) -> Button& {
        return Ui::MakeButton(screen.gameObject(), "Twin", "", {0.5f, 0.5f}, at, {120, 120}, Color::White());
    };
    // The pack screen's comes first in the scene, hidden behind the home screen.
    twin(*screens().GetScreenById("pack"), {0, -700}).onClick.AddListener([&] { ++onPacks; });
    Button& home = twin(*screens().GetScreenById("main"), {0, -700});
    home.onClick.AddListener([&] { ++onHome; });
    ASSERT_TRUE(Run("tap Twin")) << out.str();
    EXPECT_EQ(onHome, 1);
    EXPECT_EQ(onPacks, 0);

    // Two that can both be reached: which one is meant cannot be told.
    twin(*screens().GetScreenById("main"), {-300, -700});
    EXPECT_FALSE(Run("tap Twin"));
    const std::string error = LastError(out);
    EXPECT_NE(error.find("Twin is ambiguous (2 can be reached)"), std::string::npos) << error;
    EXPECT_NE(error.find("Screen_pack/Twin"), std::string::npos) << error;
    EXPECT_NE(error.find("Screen_main/Twin"), std::string::npos) << error;
    EXPECT_EQ(onHome + onPacks, 1);
}

TEST_F(ShellScene, LayoutButtonsListsOnlyWhatATapWouldReach) {
    struct Case { const char* what; std::function<void()> go; };
    const std::vector<Case> cases = {
        {"home", [] {}},
        {"pack list", [&] { ASSERT_TRUE(Run("tap PacksButton")); }},
        {"game", [&] { ASSERT_TRUE(Run("play")); }},
        {"settings over the game", [&] { popups().Show(kSettingsPopup); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.go();
        Seconds(0.4);
        Json state = State();
        std::set<std::string> reachable(state["buttons"].begin(), state["buttons"].end());
        ASSERT_FALSE(state["layout"]["buttons"].empty());
        for (const auto& [name, box] : state["layout"]["buttons"].items())
            EXPECT_TRUE(reachable.count(name)) << name << " is laid out but cannot be tapped";
    }
}

}  // namespace
