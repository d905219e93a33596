// SelectedLetters: showing the selection and the four verdicts, through the engine clock.
#include <gtest/gtest.h>

#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/selected_letters.h"
#include "playfield/theme.h"
#include "playfield/ui_animation.h"

using namespace brenvik;

namespace {

// Records how a verdict copy looked when it was removed.
struct LastLook : Component {
    struct Look {
        bool removed = false;
        // Starts at a value no fade produces, so a check for alpha 0 cannot pass unless OnDestroy
        // has written it.
        float alpha = -1;
        Vector2 world, scale;
    }* out = nullptr;
    // Must be set together with out before the copy is removed, because OnDestroy reads through
    // both pointers without checking them.
    Text* text = nullptr;
    // Runs while the copy is being destroyed, the last moment its text and transform can be read.
    // The results go to a Look owned by the test, which has to outlive the copy.
    void OnDestroy() override {
        out->removed = true;
        out->alpha = text->color.a;
        out->world = transform().WorldPosition();
        out->scale = transform().localScale;
    }
};

// The members are initialised in the order written: the canvas needs the scene and the box needs
// the canvas, so that order must stay.
struct BoxFixture : ::testing::Test {
    Scene scene;
    GameObject& canvas = scene.CreateObject("Canvas");
    SelectedLetters& box = SelectedLetters::Create(canvas);
    const Color pack{0.9f, 0.5f, 0.1f, 1};

    BoxFixture() {
        canvas.transform().StretchToParent();
        box.transform().anchoredPosition = {0, -300};
    }
    // Runs frames of 0.01 s. Adding 0.5 rounds to the nearest frame: 0.29 * 100 comes out just
    // under 29 in floating point, and plain truncation would run 28 frames.
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds * 100 + 0.5);
        for (int i = 0; i < frames; ++i) {
            scene.clock().Advance(0.01);
            scene.Update();
        }
    }
    float ContainerAlpha() const { return box.container->GetComponent<CanvasGroup>()->alpha; }
    // Finds a flying copy by its object name and gives null once none is left, so it also serves
    // to check removal.
    Text* Copy() const {
        GameObject* obj = box.gameObject().Find("SelectedLettersTextCopy");
        return obj ? obj->GetComponent<Text>() : nullptr;
    }
};

TEST_F(BoxFixture, SelectionShowsTheBoxInThePackColour) {
    EXPECT_FALSE(box.container->activeSelf());
    box.SetSelectedLetters("WO", pack);
    EXPECT_TRUE(box.container->activeSelf());
    EXPECT_EQ(box.selectedLettersText->text, "WO");
    EXPECT_EQ(box.backgroundImage->color, pack);
    EXPECT_EQ(ContainerAlpha(), 1);
    // Kept as a plain number, because the next selection resizes the same container.
    const float twoLetters = box.container->transform().sizeDelta.x;
    box.SetSelectedLetters("WORDS", pack);
    EXPECT_GT(box.container->transform().sizeDelta.x, twoLetters);  // the pill fits the letters
}

TEST_F(BoxFixture, CorrectFadesTheBackgroundAndTheLettersRise) {
    box.SetSelectedLetters("WORD", pack);
    box.SetCorrect();
    EXPECT_EQ(box.selectedLettersText->color.a, 0);  // at once
    Text* copy = Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text, "WORD");
    // The copy hangs under the box and not under the container, so the container's own alpha and
    // movement do not reach it.
    EXPECT_EQ(&copy->gameObject().parent()->transform(), &box.transform());
    LastLook::Look look;
    auto& probe = copy->gameObject().AddComponent<LastLook>();
    probe.out = &look;
    probe.text = copy;
    const Vector2 start = copy->transform().WorldPosition();
    EXPECT_NEAR(start.y, box.selectedLettersText->transform().WorldPosition().y, 1e-3);
    RunFor(0.12);
    // At 0.12 of 0.25 s a cubic ease-out has covered 1 - 0.52^3, about 86 of the 100 units. A
    // linear rise would be at 48 and fail.
    EXPECT_GT(copy->transform().WorldPosition().y, start.y + 50);  // ease-out: well past half
    EXPECT_EQ(box.liveCopies(), 1);
    RunFor(0.13);
    // Removed once faded, fully transparent and risen by 100.
    EXPECT_TRUE(look.removed);
    EXPECT_EQ(look.alpha, 0);
    EXPECT_NEAR(look.world.y, start.y + 100, 1e-3);
    EXPECT_EQ(Copy(), nullptr);
    EXPECT_EQ(box.liveCopies(), 0);
    // The fade changes alpha alone; the pack colour underneath is kept.
    EXPECT_EQ(box.backgroundImage->color, pack.WithAlpha(0));
}

TEST_F(BoxFixture, ExtraWordFliesToTheIndicatorAndShrinks) {
    box.SetSelectedLetters("TOW", pack);
    const Rect indicator{900, 1500, 150, 150};
    box.SetExtraWord(indicator);
    Text* copy = Copy();
    ASSERT_NE(copy, nullptr);
    LastLook::Look look;
    auto& probe = copy->gameObject().AddComponent<LastLook>();
    probe.out = &look;
    probe.text = copy;
    RunFor(0.25);
    ASSERT_TRUE(look.removed);
    // The target is the middle of the rectangle, (975, 1575), and not its corner at (900, 1500).
    EXPECT_NEAR(look.world.x, indicator.center().x, 1e-2);
    EXPECT_NEAR(look.world.y, indicator.center().y, 1e-2);
    EXPECT_NEAR(look.scale.x, 0.2f, 1e-4);
    EXPECT_NEAR(look.scale.y, 0.2f, 1e-4);
    EXPECT_EQ(look.alpha, 0);
    EXPECT_EQ(box.backgroundImage->color.a, 0);
}

TEST_F(BoxFixture, AlreadyFoundFadesTheBox) {
    box.SetSelectedLetters("WORD", pack);
    box.SetAlreadyFound();
    RunFor(0.1);
    // The fade is linear over 0.25 s: after 0.1 s it is 1 - 0.1 / 0.25 = 0.6.
    EXPECT_NEAR(ContainerAlpha(), 0.6f, 1e-3);
    RunFor(0.15);
    EXPECT_EQ(ContainerAlpha(), 0);
    EXPECT_EQ(box.liveCopies(), 0);
}

TEST_F(BoxFixture, WrongShakesThenFades) {
    box.SetSelectedLetters("XQ", pack);
    box.SetWrong();
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        RunFor(0.05);
        xs.push_back(box.container->transform().anchoredPosition.x);
    }
    EXPECT_EQ(xs, (std::vector<float>{-10, 10, -10, 10, 0}));
    EXPECT_EQ(ContainerAlpha(), 1);
    // Red while it shakes; the next selection shows the pack colour again.
    EXPECT_EQ(box.backgroundImage->color, kTheme.play.wrong);
    RunFor(0.25);
    EXPECT_EQ(ContainerAlpha(), 0);
    box.SetSelectedLetters("X", pack);
    EXPECT_EQ(box.backgroundImage->color, pack);
}

TEST_F(BoxFixture, CorrectLettersFlyOntoTheirTilesOneCopyEach) {
    const std::vector<Vector2> tiles = {{300, 1500}, {420, 1500}, {540, 1500}};
    box.correctLanding = [&] { return SelectedLetters::Landing{tiles, 110}; };
    box.SetSelectedLetters("SUN", pack);
    box.SetCorrect();
    // Sized before the probes take pointers into it; growing the vector later could move its
    // elements and leave those pointers dangling.
    std::vector<LastLook::Look> looks(3);
    std::vector<std::string> letters;
    int i = 0;
    for (GameObject* child : box.gameObject().children())
        if (child->name() == "SelectedLettersTextCopy") {
            auto& probe = child->AddComponent<LastLook>();
            probe.text = child->GetComponent<Text>();
            // The checked at() throws if there are more copies than letters, instead of writing
            // past the end.
            probe.out = &looks.at(static_cast<size_t>(i++));
            letters.push_back(probe.text->text);
        }
    EXPECT_EQ(letters, (std::vector<std::string>{"S", "U", "N"}));
    EXPECT_EQ(box.selectedLettersText->color.a, 0);
    // The flight comes first and the fade after it, with 0.1 s to spare for removal.
    RunFor(SelectedLetters::FlyDuration + SelectedLetters::FadeAnimDuration + 0.1);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(looks[k].removed);
        EXPECT_NEAR(looks[k].world.x, tiles[k].x, 0.5f);
        EXPECT_NEAR(looks[k].world.y, tiles[k].y, 0.5f);
        EXPECT_EQ(looks[k].alpha, 0);
    }
    EXPECT_EQ(box.liveCopies(), 0);

    // A landing that does not match the letters: they rise as one, as without a board.
    box.correctLanding = [&] { return SelectedLetters::Landing{{tiles[0]}, 110}; };
    box.SetSelectedLetters("SUN", pack);
    box.SetCorrect();
    // One target for three letters cannot be paired up, so a single copy carries the whole word.
    EXPECT_EQ(box.liveCopies(), 1);
}

TEST_F(BoxFixture, NewSelectionStopsTheVerdictWhereItIs) {
    box.SetSelectedLetters("XQ", pack);
    box.SetWrong();
    RunFor(0.09);  // 4/5 of the way from -10 to +10
    const float reached = box.container->transform().anchoredPosition.x;
    // The second move began at 0.05 s, so 0.04 of its 0.05 s has passed: -10 + 0.8 * 20 = 6.
    EXPECT_NEAR(reached, 6, 1e-3);
    box.SetSelectedLetters("A", pack);
    RunFor(1);
    // Exact equality after a full second shows that the shake was stopped on the spot, neither
    // finished nor sent back to 0.
    EXPECT_EQ(box.container->transform().anchoredPosition.x, reached);
    EXPECT_EQ(ContainerAlpha(), 1);
    EXPECT_EQ(UIAnimation::GetAnimationsById(*box.container, "").size(), 0u);

    // The same after a fade has begun: the box comes back at once.
    box.SetAlreadyFound();
    RunFor(0.1);
    box.SetSelectedLetters("AB", pack);
    RunFor(0.5);
    // The interrupted fade had reached about 0.6 and would have ended at 0 long before this check.
    EXPECT_EQ(ContainerAlpha(), 1);
    EXPECT_EQ(box.backgroundImage->color, pack);
}

TEST_F(BoxFixture, DeactivationEndsAShakeWithTheBoxFadedAndAtRest) {
    box.SetSelectedLetters("XQ", pack);
    box.SetWrong();
    // 0.02 s into the third move, from 10 towards -10, the container is at about 2, so the 0 below
    // is not where the shake happened to be.
    RunFor(0.12);  // mid-shake, before its fade
    box.gameObject().SetActive(false);
    // No frame runs after the deactivation, so the end state must be applied inside SetActive
    // itself.
    EXPECT_EQ(box.container->transform().anchoredPosition.x, 0);
    EXPECT_EQ(ContainerAlpha(), 0);
    box.gameObject().SetActive(true);
    // Gives a shake or fade that wrongly resumed on reactivation time to show itself.
    RunFor(1);
    EXPECT_EQ(box.container->transform().anchoredPosition.x, 0);
    EXPECT_EQ(ContainerAlpha(), 0);
}

}  // namespace
