// The letter wheel: places on the circle, sizes per letter count, the shuffle, and selection
// through the engine's pointer events.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/image.h"
#include "platform/text.h"
#include "playfield/letter_wheel.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_line.h"
#include "playfield_harness.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

// Plays the letter wheel through pointer events and checks the selected word, the drawn line, the
// letters' places and what the wheel's two events report. WheelScene hooks its listeners before
// Setup and collects their reports in updates and words; the listeners hold this, so a WheelScene
// has to stay where it was built. Letter, Px and PxOf lead from a letter to the screen point a
// pointer event takes. A press starts a selection, moves add to it, and the release reports the
// word and clears it; during a shuffle presses and moves select nothing.
struct WheelScene : PlayfieldScene {
    std::unique_ptr<TestLevel> level;
    LetterWheel* wheel = nullptr;
    std::vector<std::string> updates, words;

    explicit WheelScene(const std::string& letters = "abc", unsigned seed = 7) {
        level = TestLevel::Grid(1, 3, {{"ab", false, 0, 0}}, letters);
        wheel = &LetterWheel::Create(Area(1080, 1920));
        // A fixed seed makes the wheel's random choices repeatable, so a shuffle that fails can be
        // run again as it was.
        wheel->SetRandomSeed(seed);
        wheel->OnSelectedLettersUpdated.AddListener(
            [this](const std::string& s) { updates.push_back(s); });
        wheel->OnWordSelected.AddListener([this](const std::string& s) { words.push_back(s); });
        wheel->Setup(level->active);
    }
    // Returns the first match if a letter occurs twice. It throws for a letter the wheel lacks, so
    // a test never goes on with a null letter.
    LetterUI& Letter(char ch) {
        for (LetterUI* l : wheel->letterUIs)
            if (l->Letter() == std::string(1, ch)) return *l;
        throw std::runtime_error("no letter");
    }
    Vector2 Px(Vector2 local) { return ScreenOf(wheel->transform(), local); }
    // Reads the letter's place at the moment of the call, so the point has to be asked for again
    // after a shuffle or a new Setup.
    Vector2 PxOf(char ch) { return Px(Letter(ch).transform().anchoredPosition); }
};

void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

TEST(LetterWheel, PlacesStartAtTheTopAndGoCounterClockwise) {
    WheelScene w;
    float r = w.wheel->transform().size().x / 2;
    // With three letters the second stands 120 degrees on from the top: x = -r * sin 120 = -s and
    // y = r * cos 120 = -r / 2. The negative x, to the left, is what makes the order
    // counterclockwise.
    float s = r * std::sqrt(3.0f) / 2;
    struct Case {
        int n;
        std::vector<Vector2> expected;
    };
    const Case cases[] = {
        {1, {{0, r}}},
        {3, {{0, r}, {-s, -r / 2}, {s, -r / 2}}},
        {4, {{0, r}, {-r, 0}, {0, -r}, {r, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<Vector2> got = w.wheel->GetLetterPositions(c.n);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], c.expected[i]);
    }
    // The driver's reading order follows the same places.
    std::vector<Vector2> places = w.wheel->GetLetterPositions(3);
    // The letters now stand on places 2, 0 and 1. Reading starts at place 0, the top, so b comes
    // first, then c, then a.
    w.Letter('a').transform().anchoredPosition = places[2];
    w.Letter('b').transform().anchoredPosition = places[0];
    w.Letter('c').transform().anchoredPosition = places[1];
    EXPECT_EQ(w.wheel->LettersInPlaceOrder(), "bca");
}

TEST(LetterWheel, SizeAndLetterScaleComeFromTheMatchingOrLastScaleInfo) {
    struct Case {
        std::string letters;
        // The values of an entry are the letter count, the letter scale and the wheel's size, in
        // that order.
        std::vector<LetterWheel::ScaleInfo> infos;
        float size, scale;
    };
    const Case cases[] = {
        {"abc", {{3, 1.2f, 400}, {5, 0.9f, 600}}, 400, 1.2f},
        {"abcdefgh", {{3, 1.2f, 400}, {5, 0.9f, 600}}, 600, 0.9f},  // no entry for 8: the last
        {"abcd", {}, 333, 1},                                       // none: size kept, scale 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        WheelScene w;
        w.wheel->scaleInfos = c.infos;
        // No entry has this size, so a wheel that kept its own size can be told from one that took
        // a size from an entry.
        w.wheel->transform().sizeDelta = {333, 333};
        auto level = TestLevel::Grid(1, 3, {{"ab", false, 0, 0}}, c.letters);
        // Setup applies the infos, so they have to be in place before it. The constructor of
        // WheelScene has already run it once, for three letters.
        w.wheel->Setup(level->active);
        EXPECT_FLOAT_EQ(w.wheel->transform().size().x, c.size);
        ASSERT_EQ(w.wheel->letterUIs.size(), c.letters.size());
        EXPECT_FLOAT_EQ(w.wheel->letterUIs[0]->transform().localScale.x, c.scale);
        EXPECT_EQ(w.wheel->letterUIs[0]->letterText->color, w.wheel->normalTextColor);
        EXPECT_EQ(w.wheel->letterUIs[0]->selectedIndicator->color, level->pack.color);
        EXPECT_EQ(w.wheel->uiLine->color, level->pack.color);
    }
}

TEST(LetterWheel, ShuffleAlwaysMovesTheFirstLetterAndKeepsTheCircle) {
    for (const std::string letters : {"ab", "abc", "abcdefg"}) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(letters + " seed " + std::to_string(seed));
            WheelScene w(letters, seed);
            Vector2 before = w.wheel->letterUIs[0]->transform().anchoredPosition;
            // Without animation the letters are on their new places when the call returns, so no
            // frame is run before they are read.
            w.wheel->Scramble(false);
            Vector2 after = w.wheel->letterUIs[0]->transform().anchoredPosition;
            EXPECT_GE(Vector2::Distance(before, after), 1);
            // Still one letter on each place.
            std::vector<Vector2> places =
                w.wheel->GetLetterPositions(static_cast<int>(letters.size()));
            for (Vector2 p : places) {
                // Counting for each place catches two letters that share one as well as a place
                // left empty.
                int on = 0;
                for (LetterUI* l : w.wheel->letterUIs)
                    if (Vector2::Distance(l->transform().anchoredPosition, p) < 0.01f) ++on;
                EXPECT_EQ(on, 1);
            }
        }
    }
    // A single letter has no other place to go to, so the rule that the first letter moves gives
    // way and it stays at the top.
    WheelScene single("a");
    single.wheel->Scramble(false);
    ExpectNear(single.wheel->letterUIs[0]->transform().anchoredPosition,
               single.wheel->GetLetterPositions(1)[0]);
}

TEST(LetterWheel, DragSelectsInOrderNeverDeselectsAndReleaseReportsTheWord) {
    WheelScene w;
    Vector2 a = w.Letter('a').transform().anchoredPosition;
    Vector2 b = w.Letter('b').transform().anchoredPosition;
    // Pointer events take effect within the call: the selection is checked with no frame run in
    // between.
    w.events->PointerDown(w.PxOf('a'));
    EXPECT_EQ(w.wheel->state, LetterWheel::State::Selecting);
    w.events->PointerMove(w.PxOf('b'));
    w.events->PointerMove(w.PxOf('a'));  // back over a: neither removed nor added again
    EXPECT_EQ(w.wheel->GetSelectedWord(), "ab");
    EXPECT_EQ(w.updates, (std::vector<std::string>{"a", "ab"}));
    EXPECT_EQ(w.Letter('a').letterText->color, w.wheel->selectedTextColor);
    EXPECT_TRUE(w.Letter('b').selectedIndicator->gameObject().activeSelf());
    // The line runs through the letters and on to a finger that is away from the last one.
    w.events->PointerMove(w.Px({0, 0}));
    ASSERT_EQ(w.wheel->uiLine->LinePoints().size(), 3u);
    ExpectNear(w.wheel->uiLine->LinePoints()[0], a);
    ExpectNear(w.wheel->uiLine->LinePoints()[1], b);
    ExpectNear(w.wheel->uiLine->LinePoints()[2], {0, 0});

    w.events->PointerUp(w.Px({0, 0}));
    EXPECT_EQ(w.words, std::vector<std::string>{"ab"});
    EXPECT_EQ(w.wheel->state, LetterWheel::State::Idle);
    EXPECT_TRUE(w.wheel->selectedLetterUIs.empty());
    EXPECT_TRUE(w.wheel->uiLine->LinePoints().empty());
    EXPECT_EQ(w.Letter('a').letterText->color, w.wheel->normalTextColor);
    EXPECT_FALSE(w.Letter('b').selectedIndicator->gameObject().activeSelf());
    EXPECT_EQ(w.updates.size(), 2u);  // clearing raises nothing

    // A press and release that touch no letter report nothing.
    w.events->PointerDown(w.Px({0, 0}));
    w.events->PointerUp(w.Px({0, 0}));
    // Still the one word from the drag, as a release with nothing selected does not raise
    // OnWordSelected.
    EXPECT_EQ(w.words.size(), 1u);
}

TEST(LetterWheel, OneDragEventNearTwoLettersAddsThemInLetterOrder) {
    WheelScene w;
    Vector2 a = w.Letter('a').transform().anchoredPosition;
    Vector2 b = w.Letter('b').transform().anchoredPosition;
    // Half the distance between a and b, plus 5, puts both within reach of the point midway. From
    // c each of them is a whole side of the triangle away, about 1.73r against a reach of 0.87r +
    // 5, so the press takes c alone.
    w.wheel->selectThreshold = Vector2::Distance(a, b) / 2 + 5;
    w.events->PointerDown(w.PxOf('c'));
    w.events->PointerMove(w.Px((a + b) / 2));
    // The press took c, and the one move then adds both others. They are equally far from the
    // finger, so the order comes from letterUIs, not from distance.
    EXPECT_EQ(w.wheel->GetSelectedWord(), "cab");
    // With b first in the letters the same move gives b first.
    WheelScene v("cba");
    Vector2 a2 = v.Letter('a').transform().anchoredPosition;
    Vector2 b2 = v.Letter('b').transform().anchoredPosition;
    v.wheel->selectThreshold = Vector2::Distance(a2, b2) / 2 + 5;
    v.events->PointerDown(v.PxOf('c'));
    v.events->PointerMove(v.Px((a2 + b2) / 2));
    EXPECT_EQ(v.wheel->GetSelectedWord(), "cba");
}

TEST(LetterWheel, ShuffleIsRefusedWhileSelectingAndInputIsIgnoredWhileShuffling) {
    WheelScene w;
    // While a finger is down.
    w.events->PointerDown(w.PxOf('a'));
    Vector2 before = w.Letter('a').transform().anchoredPosition;
    // The request is dropped, not put off: half a second later the letter is still where it was.
    w.wheel->Scramble();
    EXPECT_FALSE(w.wheel->isAnimatingLetters);
    RunSeconds(w.scene, 0.5);
    ExpectNear(w.Letter('a').transform().anchoredPosition, before);

    // A shuffle started now (the finger still down) is refused; after release it runs.
    w.events->PointerUp(w.PxOf('a'));
    EXPECT_EQ(w.words, std::vector<std::string>{"a"});
    w.wheel->Scramble();
    EXPECT_TRUE(w.wheel->isAnimatingLetters);
    // A second shuffle during the first does nothing: letters stay on their first course.
    RunFrames(w.scene, 2);
    // toValue is where a running animation will stop. It is read while the shuffle is under way,
    // so a second shuffle that took effect would show as a changed target.
    std::vector<float> targetsX;
    for (LetterUI* l : w.wheel->letterUIs)
        targetsX.push_back(
            UIAnimation::GetAnimation(l->gameObject(), UIAnimation::Type::PositionX)->toValue);
    w.wheel->Scramble();
    for (size_t i = 0; i < targetsX.size(); ++i)
        EXPECT_EQ(UIAnimation::GetAnimation(w.wheel->letterUIs[i]->gameObject(),
                                            UIAnimation::Type::PositionX)
                      ->toValue,
                  targetsX[i]);
    // Presses and drags during the shuffle select nothing; the release still clears.
    w.events->PointerDown(w.PxOf('b'));
    w.events->PointerMove(w.PxOf('c'));
    EXPECT_EQ(w.wheel->GetSelectedWord(), "");
    w.events->PointerUp(w.PxOf('c'));
    EXPECT_EQ(w.words.size(), 1u);

    // Runs slightly past the duration so that the shuffle's final frame is included.
    RunSeconds(w.scene, LetterWheel::kShuffleDuration + 0.05);
    EXPECT_FALSE(w.wheel->isAnimatingLetters);
    // Letter a is first in letterUIs, the one a shuffle has to move; b or c may stay where they
    // were, so they could not be checked this way.
    EXPECT_GE(Vector2::Distance(w.Letter('a').transform().anchoredPosition, before), 1);
    // Letters rest exactly on the circle's places.
    for (LetterUI* l : w.wheel->letterUIs)
        EXPECT_NEAR(l->transform().anchoredPosition.Length(), w.wheel->transform().size().x / 2,
                    0.01f);
}

TEST(LetterWheel, SetupDuringAShuffleStartsTheNewLevelAtRest) {
    WheelScene w;
    w.wheel->Scramble();
    RunFrames(w.scene, 3);
    auto next = TestLevel::Grid(1, 3, {{"ab", false, 0, 0}}, "xyzw");
    w.wheel->Setup(next->active);
    EXPECT_FALSE(w.wheel->isAnimatingLetters);
    // The places are noted right after Setup, with no frame run, so the later comparison shows
    // movement from leftover animations.
    std::vector<Vector2> placed;
    for (LetterUI* l : w.wheel->letterUIs) placed.push_back(l->transform().anchoredPosition);
    RunSeconds(w.scene, 0.5);  // nothing left over from the old shuffle moves the letters
    for (size_t i = 0; i < placed.size(); ++i)
        ExpectNear(w.wheel->letterUIs[i]->transform().anchoredPosition, placed[i]);
    EXPECT_EQ(w.wheel->letterUIs.size(), 4u);
}

// Exactly one letter on each place of the circle.
void ExpectOnePerPlace(const LetterWheel& wheel) {
    // The count comes from the wheel's current letters, so the check also fits a wheel that has
    // just been set up with a different number.
    std::vector<Vector2> places =
        wheel.GetLetterPositions(static_cast<int>(wheel.letterUIs.size()));
    for (Vector2 p : places) {
        int on = 0;
        for (LetterUI* l : wheel.letterUIs)
            if (Vector2::Distance(l->transform().anchoredPosition, p) < 0.01f) ++on;
        EXPECT_EQ(on, 1) << "place " << p.x << "," << p.y;
    }
}

TEST(LetterWheel, SetupWithAFingerDownDropsTheSelectionAndPlacesTheNewLetters) {
    WheelScene w;
    w.events->PointerDown(w.PxOf('a'));
    // Stops the test if the press selected nothing, since dropping an empty selection would prove
    // nothing.
    ASSERT_EQ(w.wheel->GetSelectedWord(), "a");
    auto next = TestLevel::Grid(1, 3, {{"ab", false, 0, 0}}, "wxyz");
    w.wheel->Setup(next->active);
    EXPECT_EQ(w.wheel->state, LetterWheel::State::Idle);
    EXPECT_TRUE(w.wheel->selectedLetterUIs.empty());
    EXPECT_TRUE(w.wheel->uiLine->LinePoints().empty());
    ExpectOnePerPlace(*w.wheel);
    for (LetterUI* l : w.wheel->letterUIs) {
        EXPECT_EQ(l->letterText->color, w.wheel->normalTextColor);
        EXPECT_FALSE(l->selectedIndicator->gameObject().activeSelf());
    }
    // The old finger builds nothing on the new letters; its release reports nothing.
    w.events->PointerMove(w.PxOf('x'));
    w.events->PointerUp(w.PxOf('x'));
    // Neither the dropped a nor the x under the finger is reported: after Setup a new press is
    // needed before moves select again.
    EXPECT_TRUE(w.words.empty());
}

TEST(LetterWheel, DeactivationDropsTheSelectionAndEndsAShuffleOnItsPlaces) {
    WheelScene w("abcd");
    // A finger down when the wheel goes away leaves no stale letter and no lock.
    w.events->PointerDown(w.PxOf('a'));
    w.wheel->gameObject().SetActive(false);
    EXPECT_EQ(w.wheel->state, LetterWheel::State::Idle);
    EXPECT_TRUE(w.wheel->selectedLetterUIs.empty());
    // activeSelf is the indicator's own flag, not the state it gets from its parents, so this
    // shows it was switched off itself and not just hidden along with the wheel.
    EXPECT_FALSE(w.Letter('a').selectedIndicator->gameObject().activeSelf());
    w.wheel->gameObject().SetActive(true);
    w.events->PointerUp(w.PxOf('a'));
    w.events->PointerDown(w.PxOf('b'));
    w.events->PointerUp(w.PxOf('b'));
    // Had the late release of the first finger reported its letter, an "a" would stand before the
    // "b".
    EXPECT_EQ(w.words, std::vector<std::string>{"b"});

    // A shuffle cut short ends at once with every letter on its new place.
    w.wheel->Scramble();
    ASSERT_TRUE(w.wheel->isAnimatingLetters);
    // The targets are noted while the animations still run, because the shuffle is ended before
    // they are compared.
    std::vector<float> targetsX;
    for (LetterUI* l : w.wheel->letterUIs)
        targetsX.push_back(
            UIAnimation::GetAnimation(l->gameObject(), UIAnimation::Type::PositionX)->toValue);
    RunFrames(w.scene, 3);
    w.wheel->gameObject().SetActive(false);
    EXPECT_FALSE(w.wheel->isAnimatingLetters);
    ExpectOnePerPlace(*w.wheel);
    // Ending the shuffle must finish the move, not undo it or pick other places. Of four places
    // the top and the bottom share x = 0, so x alone can't tell those two apart; the check above
    // at least shows that both are taken.
    for (size_t i = 0; i < targetsX.size(); ++i)
        EXPECT_FLOAT_EQ(w.wheel->letterUIs[i]->transform().anchoredPosition.x, targetsX[i]);
    w.wheel->gameObject().SetActive(true);
    std::vector<Vector2> placed;
    for (LetterUI* l : w.wheel->letterUIs) placed.push_back(l->transform().anchoredPosition);
    RunSeconds(w.scene, 0.5);  // nothing of the old shuffle is left to move them
    for (size_t i = 0; i < placed.size(); ++i)
        ExpectNear(w.wheel->letterUIs[i]->transform().anchoredPosition, placed[i]);
    // A new shuffle starts, so the one cut short has left no lock behind.
    w.wheel->Scramble();
    EXPECT_TRUE(w.wheel->isAnimatingLetters);
}

}  // namespace
