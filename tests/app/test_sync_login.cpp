// The home screen's sign-in button: shown on "main" only, it signs in through the games
// service and tells the player how that went.
#include <gtest/gtest.h>

#include "app/shell_harness.h"
#include "platform/settings_store.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

using Ids = std::vector<std::string>;

TEST_F(ShellScene, TheSignInButtonSignsInAndSaysHowItWent) {
    EXPECT_TRUE(Has(State()["buttons"], "SyncLoginBtn"));
    // Without a game server (this fixture) the games service signs in, the server is not reached.
    ASSERT_TRUE(Run("tap SyncLoginBtn"));
    Seconds(0.5);
    EXPECT_EQ(popups().ActivePopupIds(), (Ids{"sign_in_not_synced"}));
    ASSERT_TRUE(Run("tap OkButton"));
    Seconds(0.4);

    // A games service that refuses: its own panel, no second notice.
    SettingsStore::Shared().SetString("gamesServiceSignIn", "fail");
    ASSERT_TRUE(Run("tap SyncLoginBtn"));
    Seconds(0.5);
    EXPECT_TRUE(popups().activePopups.empty());
    GameObject* panel = engine->scene()->Find("Canvas/Popups/gameplayAccountMsgPopup");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->activeSelf());

    // Elsewhere than on "main" the button is not there.
    panel->SetActive(false);
    screens().Show("pack");
    Seconds(0.4);
    EXPECT_FALSE(Has(State()["buttons"], "SyncLoginBtn"));
}

}  // namespace
