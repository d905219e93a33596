// The settings popup's sound switches and links through the real binary: a switch takes
// effect at once (the buttons' click sounds follow the effects switch) and survives a
// restart; the links open their web addresses.
#include <gtest/gtest.h>

#include "e2e/driver_helpers.h"

namespace brenvik::e2e {
namespace {

RunResult RunMenus(const std::string& script, const std::filesystem::path& dataDir) {
    return RunScript("tick 1.05\n" + script, {"--data-dir", dataDir.string()});
}

TEST(SettingsFlow, SoundSwitchesTakeEffectAtOnceAndSurviveARestart) {
    ScopedTempDir data("brenvik-settings-e2e");
    RunResult first = RunMenus(
        "state\n"  // 0: first start: music off, effects on
        "tap SettingsButton\ntick 0.5\n"
        "tap MusicToggle\n"
        "state\n"  // 1: the music loops at once
        "tap SoundToggle\n"
        "tap PrivacyButton\n"
        "state\n"  // 2
        "quit\n",
        data);
    ASSERT_EQ(first.exitStatus, 0) << ::testing::PrintToString(first.Errors());
    auto s = first.States();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]["sound"]["music"], false);
    EXPECT_EQ(s[0]["sound"]["effects"], true);
    EXPECT_EQ(s[0]["sound"]["looping"], Json::array());
    EXPECT_EQ(s[1]["popups"], Json::array({"settings"}));
    EXPECT_EQ(s[1]["sound"]["music"], true);
    EXPECT_EQ(s[1]["sound"]["looping"], Json::array({"music"}));
    EXPECT_EQ(s[2]["sound"]["effects"], false);
    // Buttons click while the effects are on: the settings button did, the privacy button
    // tapped after the effects went off did not.
    EXPECT_EQ(s[1]["sound"]["played"], Json::array({"button-click"}));
    EXPECT_EQ(s[2]["sound"]["played"], Json::array());

    RunResult second = RunMenus("state\ntap SettingsButton\ntick 0.5\ntap MusicToggle\nstate\n", data);
    ASSERT_EQ(second.exitStatus, 0) << ::testing::PrintToString(second.Errors());
    auto t = second.States();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]["sound"]["music"], true);
    EXPECT_EQ(t[0]["sound"]["effects"], false);
    EXPECT_EQ(t[0]["sound"]["looping"], Json::array({"music"}));  // restored and playing
    EXPECT_EQ(t[1]["sound"]["music"], false);
    EXPECT_EQ(t[1]["sound"]["looping"], Json::array());
}

}  // namespace
}  // namespace brenvik::e2e
