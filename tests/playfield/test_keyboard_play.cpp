// Keyboard play on the wheel: keys build the same selection a drag does, repeated letters take
// their tiles one by one, and keys count only while the wheel can be touched.
#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/rect_transform.h"
#include "playfield/keyboard_play.h"
#include "playfield/letter_wheel.h"
#include "playfield/ui_line.h"
#include "playfield_harness.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

struct KeyScene : PlayfieldScene {
    std::unique_ptr<TestLevel> level = TestLevel::Grid(1, 4, {{"teat", false, 0, 0}}, "ttea");
    LetterWheel* wheel = nullptr;
    KeyboardPlay* keys = nullptr;
    std::vector<std::string> updates, words;

    KeyScene() {
        wheel = &LetterWheel::Create(Area(1080, 1920));
        wheel->SetRandomSeed(3);
        wheel->OnSelectedLettersUpdated.AddListener([this](const std::string& s) { updates.push_back(s); });
        wheel->OnWordSelected.AddListener([this](const std::string& s) { words.push_back(s); });
        wheel->Setup(level->active);
        keys = &wheel->gameObject().AddComponent<KeyboardPlay>();
        keys->wheel = wheel;
    }
    bool Press(const std::string& key) { return events->KeyPressed(key); }
};

TEST(KeyboardPlay, KeysSpellTakeBackAndSubmitLikeADrag) {
    KeyScene k;
    for (const char* key : {"t", "t", "t", "x", "e", "backspace", "a"}) k.Press(key);
    // The third "t" and the "x" found no free tile and changed nothing.
    EXPECT_EQ(k.updates, (std::vector<std::string>{"t", "tt", "tte", "tt", "tta"}));
    ASSERT_EQ(k.wheel->selectedLetterUIs.size(), 3u);
    EXPECT_NE(k.wheel->selectedLetterUIs[0], k.wheel->selectedLetterUIs[1]);  // two tiles of "t"
    EXPECT_EQ(k.wheel->uiLine->LinePoints().size(), 3u);                     // drawn as for a drag
    for (LetterUI* l : k.wheel->selectedLetterUIs) EXPECT_TRUE(l->selectedIndicator->gameObject().activeSelf());

    EXPECT_TRUE(k.Press("enter"));
    EXPECT_EQ(k.words, std::vector<std::string>{"tta"});
    EXPECT_TRUE(k.wheel->selectedLetterUIs.empty());
    EXPECT_TRUE(k.wheel->uiLine->LinePoints().empty());

    // Escape drops typed letters; with nothing typed it is the back key.
    k.Press("a");
    EXPECT_TRUE(k.Press("escape"));
    EXPECT_EQ(k.updates.back(), "");
    EXPECT_EQ(k.words.size(), 1u);
    EXPECT_FALSE(k.events->GetBackKeyDown());
    EXPECT_TRUE(k.Press("escape"));
    EXPECT_TRUE(k.events->GetBackKeyDown());
}

TEST(KeyboardPlay, SpaceShufflesOnlyWithNothingTypedAndAPressDropsTypedLetters) {
    KeyScene k;
    const std::string before = k.wheel->LettersInPlaceOrder();
    k.Press("t");
    k.Press("space");
    EXPECT_FALSE(k.wheel->isAnimatingLetters);  // refused while letters are selected
    k.events->PointerDown(k.ScreenOf(k.wheel->transform(), {0, 0}));
    EXPECT_TRUE(k.wheel->selectedLetterUIs.empty());
    EXPECT_EQ(k.updates.back(), "");
    k.events->PointerUp(k.ScreenOf(k.wheel->transform(), {0, 0}));
    EXPECT_TRUE(k.words.empty());
    k.Press("space");
    EXPECT_TRUE(k.wheel->isAnimatingLetters);
    RunSeconds(k.scene, 0.5);
    EXPECT_NE(k.wheel->LettersInPlaceOrder(), before);
}

TEST(KeyboardPlay, KeysDoNothingWhileTheWheelIsCoveredOrHidden) {
    KeyScene k;
    GameObject& cover = k.scene.CreateObject("popup");
    cover.transform().StretchToParent();
    cover.AddComponent<Image>();
    EXPECT_FALSE(k.Press("t"));
    EXPECT_FALSE(k.Press("space"));
    EXPECT_FALSE(k.wheel->isAnimatingLetters);
    GameObject::Destroy(&cover);
    RunFrames(k.scene, 1);
    EXPECT_TRUE(k.Press("t"));
    k.wheel->gameObject().SetActive(false);
    EXPECT_FALSE(k.Press("e"));
    EXPECT_EQ(k.updates, std::vector<std::string>{"t"});
}

}  // namespace
