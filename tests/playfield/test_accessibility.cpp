// The accessibility switches: each one saved as it is flipped, applied to every text and
// animation, told in words as well as colour, and read back by the next run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "platform/toggle.h"
#include "playfield/accessibility.h"
#include "playfield/accessibility_section.h"
#include "playfield/ui_animation.h"
#include "playfield_harness.h"

using namespace brenvik;

namespace {

// The switches live in statics shared by the whole process, such as Text::sizeScale and
// UIAnimation::reducedMotion. Each test therefore starts from a load out of an empty folder and
// ends with everything switched off.
struct AccessibilityFixture : ::testing::Test {
    // One folder per process and test: ctest runs the tests of this fixture side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("brenvik-access-test-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    AccessibilityFixture() {
        // The order matters: the folder is emptied and made the data folder before Load reads it,
        // so no earlier settings can be picked up.
        std::filesystem::remove_all(dir);
        AppPaths::SetDataDir(dir);
        Accessibility::Load();
    }
    ~AccessibilityFixture() override {
        // Switches everything off again so that the next test in this process does not inherit
        // larger text or reduced motion.
        Accessibility::Set({});
        std::filesystem::remove_all(dir);
    }
};

// Returns the word shown beside a switch, found from the toggle's parent, so the toggle must have
// one. A missing label gives "?", which matches neither ON nor OFF and fails the comparison.
std::string Word(Toggle& t) {
    GameObject* state = t.gameObject().parent()->Find("State/Text");
    return state ? state->GetComponent<Text>()->text : std::string("?");
}

TEST_F(AccessibilityFixture, SwitchesSaveApplyAndSayTheirState) {
    test::PlayfieldScene s;
    AccessibilitySection section = BuildAccessibilitySection(s.Area(1080, 1920));
    EXPECT_EQ(Word(*section.largeText), "OFF");
    EXPECT_EQ(Text::sizeScale, 1);
    EXPECT_FALSE(UIAnimation::reducedMotion);

    // Counts one notification for each flipped switch. The listener captures this local, so it is
    // removed before the count goes out of scope; onChanged lives on after the test.
    int changes = 0;
    ListenerId id = Accessibility::onChanged().AddListener([&](const AccessibilityOptions&) { ++changes; });
    section.largeText->SetIsOn(true);
    section.reducedMotion->SetIsOn(true);
    Accessibility::onChanged().RemoveListener(id);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Word(*section.largeText), "ON");
    EXPECT_EQ(Word(*section.highContrast), "OFF");
    EXPECT_FLOAT_EQ(Text::sizeScale, Accessibility::kLargeTextScale);
    EXPECT_TRUE(UIAnimation::reducedMotion);
    // The store already holds the value although nothing here asked for a save.
    EXPECT_EQ(SettingsStore::Shared().GetString(Accessibility::kLargeTextKey), "1");

    // A later run reads them back; a section built then shows them.
    Accessibility::Set({});
    // The options were just cleared, so writing the keys straight into the store leaves Load as
    // the only way for them to come back. The high contrast key is not written here, and that
    // switch must stay off.
    SettingsStore::Shared().SetString(Accessibility::kLargeTextKey, "1");
    SettingsStore::Shared().SetString(Accessibility::kReducedMotionKey, "1");
    const AccessibilityOptions& loaded = Accessibility::Load();
    EXPECT_TRUE(loaded.largeText);
    EXPECT_TRUE(loaded.reducedMotion);
    EXPECT_FALSE(loaded.highContrast);
    AccessibilitySection again = BuildAccessibilitySection(s.Area(1080, 1920, "again"));
    EXPECT_TRUE(again.largeText->isOn());
    EXPECT_FALSE(again.highContrast->isOn());
}

TEST_F(AccessibilityFixture, ReducedMotionEndsEveryAnimationAtOnce) {
    test::PlayfieldScene s;
    GameObject& obj = s.Area(100, 100);
    // The values are positional: large text is first and reduced motion second.
    Accessibility::Set({false, true, false});
    bool finished = false;
    UIAnimation& move = UIAnimation::PositionX(obj.transform(), 0, 300, 1.0f);
    move.startDelay = 0.5f;
    // Must be set before Play, which calls it before returning. No frame is stepped here, so the
    // 0.5 s delay and the 1 s duration are both passed over.
    move.OnAnimationFinished = [&](GameObject&) { finished = true; };
    move.Play();
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(obj.transform().anchoredPosition.x, 300);
    // A loop holds its second value and does not run.
    UIAnimation& pulse = UIAnimation::ScaleX(obj.transform(), 1, 2, 0.4f);
    // Set before Play, which has to know that this is a loop. Instead of swinging between 1 and 2,
    // the scale stays at 2.
    pulse.loopType = UIAnimation::LoopType::Reverse;
    pulse.Play();
    EXPECT_FLOAT_EQ(obj.transform().localScale.x, 2);
    EXPECT_FALSE(pulse.IsRunning());
}

TEST_F(AccessibilityFixture, LargerTextScalesMeasuredAndDrawnSizes) {
    test::PlayfieldScene s;
    GameObject& obj = s.Area(2000, 200);
    auto& text = obj.AddComponent<Text>();
    text.text = "WHEEL";
    text.fontSize = 40;
    text.horizontalOverflow = HorizontalWrapMode::Overflow;
    // Measured before the switch is flipped, as the base for the comparison. The 5% margin leaves
    // room for widths that do not grow exactly with the font size.
    const float normal = text.preferredWidth();
    Accessibility::Set({true, false, false});
    EXPECT_NEAR(text.preferredWidth(), normal * Accessibility::kLargeTextScale, normal * 0.05f);
    // The size used is read after the mesh is built. The set size of 40 is drawn at 50, a factor
    // of 1.25, and text.fontSize itself is not touched by the test.
    text.GetMesh();
    EXPECT_EQ(text.fontSizeUsedForBestFit(), 50);
}

}  // namespace
