// The game screen's look through the real binary: the first level's tutorial (shown once,
// saved), the targeted hint's prompt and pulsing tiles, the hint buttons' disabled looks, and
// reduced motion (a completion reaches its popup with nothing moving).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/driver_helpers.h"

namespace brenvik::e2e {
namespace {
namespace fs = std::filesystem;

// The settings store of a run with --data-dir dataDir, written before the run.
void WriteSettings(const fs::path& dataDir, const std::string& json) {
    fs::create_directories(dataDir / "data");
    std::ofstream(dataDir / "data" / "settings.json") << json;
}

TEST(LookFlow, TheTutorialTracesTheFirstWordUntilTheFirstDragAndNeverShowsAgain) {
    ScopedTempDir dir("brenvik-tutorial");
    RunResult first = RunPlayfieldFixture(
        "tick 1.05\nplay\ntick 0.45\nstate\n"
        "tick 3\nstate\n"          // still tracing, however long the player waits
        "spell ton\ntick 0.2\nstate\n"  // the first word ends it
        "quit\n",
        dir);
    auto s = first.States();
    ASSERT_EQ(s.size(), 3u) << first.errors;
    EXPECT_EQ(s[0]["tutorial"], true);
    EXPECT_EQ(s[1]["tutorial"], true);
    EXPECT_EQ(s[2]["tutorial"], false);
    EXPECT_EQ(s[2]["tutorialDone"], true);

    RunResult again = RunPlayfieldFixture("tick 1.05\nplay\ntick 0.45\nstate\n", dir);  // the same level, a new run
    auto t = again.States();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]["level"]["number"], 1);
    EXPECT_EQ(t[0]["tutorial"], false);

    ScopedTempDir other("brenvik-tutorial-later");  // a level after the first never has one
    auto later = RunPlayfieldFixture("tick 1.05\nplay\ntick 0.45\nstart 0 0 1\ntick 0.5\nstate\n", other).States();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]["tutorial"], false);
}

TEST(LookFlow, TargetedHintPromptsAndPulsesTheHiddenTilesUntilOneIsChosen) {
    ScopedTempDir dir("brenvik-target");
    RunResult r = RunPlayfieldFixture(
        "tick 1.05\nplay\ntick 0.45\nhint target\ntick 0.3\nstate\n"
        "cell 2 3\ntick 0.1\nstate\n",
        dir);
    auto s = r.States();
    ASSERT_EQ(s.size(), 2u) << r.errors;
    EXPECT_EQ(s[0]["selectingHint"], true);
    EXPECT_EQ(s[0]["targetHint"]["prompt"], true);
    int hidden = 0;
    for (const auto& row : s[0]["level"]["grid"])
        for (char c : row.get<std::string>()) hidden += c == '_';
    EXPECT_EQ(s[0]["targetHint"]["pulsing"], hidden);
    EXPECT_EQ(s[0]["hintLook"]["TargetHintButton"], "active");
    EXPECT_EQ(s[1]["selectingHint"], false);
    EXPECT_EQ(s[1]["targetHint"]["prompt"], false);
    EXPECT_EQ(s[1]["targetHint"]["pulsing"], 0);
}

TEST(LookFlow, HintsLookDisabledWhenUnaffordableAndTheListMultiHintTakesNoPress) {
    ScopedTempDir dir("brenvik-disabled");
    RunResult r = RunPlayfieldFixture(
        "tick 1.05\nplay\ntick 0.45\nstate\n"
        "hint multi\nhint single\ntick 0.2\nstate\n"  // 250 - 150: the multi hint is now too dear
        "start 0 0 1\ntick 0.5\nstate\n"             // the list level
        "hint multi\n",
        dir);
    auto s = r.States();
    ASSERT_EQ(s.size(), 3u) << r.errors;
    EXPECT_EQ(s[0]["hintLook"], Json::parse(R"({"HintButton":"idle","MultiHintButton":"idle","TargetHintButton":"idle"})"));
    EXPECT_EQ(s[1]["coins"], 100);
    EXPECT_EQ(s[1]["hintLook"]["MultiHintButton"], "idle");
    EXPECT_EQ(s[2]["hintLook"]["MultiHintButton"], "disabled");
    EXPECT_EQ(s[2]["hintLook"]["HintButton"], "idle");
    EXPECT_EQ(r.Errors(), std::vector<std::string>{"button MultiHintButton is not interactable"});
    EXPECT_EQ(s[2]["coins"], 100);
}

TEST(LookFlow, WithReducedMotionACompletionReachesItsPopupWithNothingMoving) {
    const std::string script =
        "tick 1.05\nplay\ntick 0.45\nspell note\ntick 0.1\nspell one\ntick 0.1\nspell eon\ntick 0.1\nstate\n"
        + FinishShareStep() + "tick 1\nstate\n";  // past the share step
    ScopedTempDir calm("brenvik-calm"), lively("brenvik-lively");
    WriteSettings(calm, R"({"reducedMotion": "1", "tutorialSeen": "1"})");
    WriteSettings(lively, R"({"tutorialSeen": "1"})");
    auto c = RunPlayfieldFixture(script, calm).States(), l = RunPlayfieldFixture(script, lively).States();
    ASSERT_EQ(c.size(), 2u);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(c[0]["settings"]["reducedMotion"], true);
    EXPECT_EQ(c[0]["animations"], 0);
    EXPECT_GT(l[0]["animations"], 0);  // without it, the last word's tiles are still popping in
    // No wave holds the share step back, and no confetti flies over the popup.
    EXPECT_EQ(c[0]["celebration"]["waving"], false);
    EXPECT_EQ(l[0]["celebration"]["waving"], true);
    EXPECT_EQ(c[1]["celebration"]["confetti"], 0);
    for (const auto* run : {&c, &l}) {
        EXPECT_EQ((*run)[1]["popups"], Json::array({"level_complete"}));
        EXPECT_EQ((*run)[1]["lastLevelCompleted"], l[1]["lastLevelCompleted"]);
    }
    EXPECT_EQ(c[1]["points"], l[1]["points"]);
    EXPECT_EQ(c[1]["coins"], l[1]["coins"]);
    EXPECT_EQ(c[1]["animations"], 0);
}

}  // namespace
}  // namespace brenvik::e2e
