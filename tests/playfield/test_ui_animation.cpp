// UIAnimation: timing under any frame slicing, easing, loops, delays, reuse by creators, the
// group alpha it adds and removes, and the helpers over an object's animations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/ui_animation.h"

using namespace brenvik;
using Anim = UIAnimation;

namespace {

// Drives UIAnimation on small throwaway scenes by stepping the clock and reading back the property
// it writes. A test gets an animation from a static creator, sets its fields, calls Play, and then
// advances the clock before updating the scene, because the update works from the time just added.
// Expected values are worked out from the time passed since Play, less any delay. A one-shot
// removes itself when it finishes, so a reference to it must not be used after the frame that ends
// it; tests that run to the end look at the target object or at a captured counter.
void Step(Scene& scene, double dt) {
    scene.clock().Advance(dt);
    scene.Update();
}

// Rounds to the nearest whole number of frames. 0.35 / 0.05 is just under 7 in floating point, so
// truncation alone would stop a frame early, at 0.30 s.
void RunFor(Scene& scene, double seconds, double dt = 1.0 / 60) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) Step(scene, dt);
}

std::vector<double> Repeat(double dt, int n) {
    return std::vector<double>(static_cast<size_t>(n), dt);
}

// Skips components marked as destroyed, which stay in the object's list until the frame ends and
// would otherwise be counted.
int LiveAnimations(GameObject& obj) {
    int n = 0;
    for (const auto& c : obj.components())
        if (auto* a = dynamic_cast<UIAnimation*>(c.get()); a && !a->isDestroyed) ++n;
    return n;
}

struct Slicing {
    // Becomes part of the generated test name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    Anim::LoopType loop;
    float startDelay;
    std::vector<double> slices;  // the last slice ends on the checked frame
    float expectedX;
    bool finishedOnLastFrame;
};

// GoogleTest finds this by argument lookup and prints the name in failures; without it the struct
// would be shown as raw bytes.
void PrintTo(const Slicing& s, std::ostream* os) {
    *os << s.name;
}

class SlicingTest : public ::testing::TestWithParam<Slicing> {};

// However the time is cut into frames, the animation is at the same place on the frame that
// reaches a given time, and a one-shot ends on that very frame.
TEST_P(SlicingTest, SameValueOnTheSameFrame) {
    const Slicing& c = GetParam();
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    // The stored 0.3f is slightly more than the double 0.3 used in the slices, about 0.30000001.
    // Cases that must finish at exactly 0.3 s therefore need the end test to tolerate rounding, or
    // they would finish a frame late.
    Anim& a = Anim::PositionX(obj.transform(), 0, 100, 0.3f);
    a.loopType = c.loop;
    a.startDelay = c.startDelay;
    int finished = 0;
    a.OnAnimationFinished = [&](GameObject&) { ++finished; };
    a.Play();
    // Covers the slices before the last, where nothing may have finished. Writing i + 1 < size
    // keeps the unsigned arithmetic from wrapping on an empty list.
    for (size_t i = 0; i + 1 < c.slices.size(); ++i) {
        Step(scene, c.slices[i]);
        EXPECT_EQ(finished, 0) << "finished early at slice " << i;
    }
    Step(scene, c.slices.back());
    EXPECT_NEAR(obj.transform().anchoredPosition.x, c.expectedX, 1e-3);
    EXPECT_EQ(finished, c.finishedOnLastFrame ? 1 : 0);
    // A finished one-shot has removed itself; a loop, or a pass still under way, keeps its
    // component.
    EXPECT_EQ(LiveAnimations(obj), c.finishedOnLastFrame ? 0 : 1);
}

std::vector<Slicing> Slicings() {
    using L = Anim::LoopType;
    // Positions follow from time into the pass over 0.3 s. With a 0.1 s delay, 0.25 s leaves 0.15
    // s of movement, so 50. Repeat at 0.5 s is 0.2 s into its second pass, so 200/3, and at 1.1 s
    // it is 0.2 s into its fourth pass, the same place.
    return {
        {"OneStep", L::None, 0, {0.3}, 100, true},
        {"ThirtySmall", L::None, 0, Repeat(0.01, 30), 100, true},
        {"Frames60", L::None, 0, Repeat(1.0 / 60, 18), 100, true},
        {"Uneven", L::None, 0, {0.07, 0.2, 0.03}, 100, true},
        {"Midway", L::None, 0, Repeat(0.01, 15), 50, false},
        {"DelayOneStep", L::None, 0.1f, {0.25}, 50, false},
        {"DelaySmall", L::None, 0.1f, Repeat(0.01, 25), 50, false},
        {"DelayEndsOnFrame", L::None, 0.1f, {0.1, 0.3}, 100, true},
        {"DelayThenSmall", L::None, 0.1f, Repeat(0.02, 20), 100, true},
        // Reverse: up over 0.3 s, then down; at 0.5 s it is 2/3 of the way back.
        {"ReverseOneStep", L::Reverse, 0, {0.5}, 100.0f / 3, false},
        {"ReverseSmall", L::Reverse, 0, Repeat(0.01, 50), 100.0f / 3, false},
        {"ReverseTenths", L::Reverse, 0, Repeat(0.1, 5), 100.0f / 3, false},
        {"ReverseUneven", L::Reverse, 0, {0.29, 0.02, 0.19}, 100.0f / 3, false},
        {"RepeatOneStep", L::Repeat, 0, {0.5}, 200.0f / 3, false},
        {"RepeatSmall", L::Repeat, 0, Repeat(0.01, 50), 200.0f / 3, false},
        {"RepeatSeveralPasses", L::Repeat, 0, {1.1}, 200.0f / 3, false},
        // The delay comes again before every pass: 0.1 wait, 0.3 pass, 0.1 wait, 0.1 in.
        {"RepeatDelayOneStep", L::Repeat, 0.1f, {0.6}, 100.0f / 3, false},
        {"RepeatDelaySmall", L::Repeat, 0.1f, Repeat(0.01, 60), 100.0f / 3, false},
    };
}

INSTANTIATE_TEST_SUITE_P(UIAnimation, SlicingTest, ::testing::ValuesIn(Slicings()),
                         [](const auto& info) { return std::string(info.param.name); });

struct EaseCase {
    Anim::Style style;
    // Seconds, and also the fraction of the pass, as the animations here last 1 s.
    double at;
    float expectedX;
};

TEST(UIAnimation, EasingValuesAndUnclampedCustomCurve) {
    // Ease-in is the cube of the fraction: 0.5 gives 0.125 and 0.25 gives 0.015625. Ease-out is
    // its mirror, 1 - 0.5^3 = 0.875.
    const EaseCase cases[] = {
        {Anim::Style::Linear, 0.5, 50},    {Anim::Style::EaseIn, 0.5, 12.5},
        {Anim::Style::EaseOut, 0.5, 87.5}, {Anim::Style::EaseIn, 0.25, 100 * 0.015625f},
        {Anim::Style::Custom, 0.75, 150},  // the curve overshoots to 1.5: numbers follow it
    };
    for (const EaseCase& c : cases) {
        Scene scene;
        GameObject& obj = scene.CreateObject("obj");
        Anim& a = Anim::PositionX(obj.transform(), 0, 100, 1.0f);
        a.style = c.style;
        // Set for all the styles but used by Custom alone: if Linear followed this curve, it would
        // reach 100 at half time and not 50.
        a.animationCurve = AnimationCurve::Linear(0, 0, 1, 2);
        a.Play();
        Step(scene, c.at);
        EXPECT_NEAR(obj.transform().anchoredPosition.x, c.expectedX, 1e-3)
            << static_cast<int>(c.style) << " at " << c.at;
    }
    // Colours are clamped to the two end colours.
    Scene scene;
    GameObject& obj = scene.CreateObject("img");
    auto& img = obj.AddComponent<Image>();
    Anim& a = Anim::Color(img, Color::Black(), Color::White(), 1.0f);
    a.style = Anim::Style::Custom;
    a.animationCurve = AnimationCurve::Linear(0, 0, 1, 2);
    a.Play();
    // The curve gives 1.5 here, which would put the channels past white without the clamp.
    Step(scene, 0.75);
    EXPECT_EQ(img.color, Color::White());
}

TEST(UIAnimation, ZeroDurationAppliesEndValueOnFirstStep) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    int finished = 0;
    // The form without a from value starts from the object's current scale, which is 1.
    Anim& a = Anim::ScaleX(obj.transform(), 3, 0);
    a.OnAnimationFinished = [&](GameObject&) { ++finished; };
    a.Play();
    EXPECT_EQ(obj.transform().localScale.x, 1);  // not before the first step
    // A duration of zero must not be divided by; the first step goes straight to the end value and
    // reports the finish once.
    Step(scene, 1.0 / 60);
    EXPECT_EQ(obj.transform().localScale.x, 3);
    EXPECT_EQ(finished, 1);
}

TEST(UIAnimation, StartDelayShowsStartValueOnlyWithStartOnFirstFrame) {
    for (bool first : {false, true}) {
        Scene scene;
        GameObject& obj = scene.CreateObject("obj");
        obj.transform().anchoredPosition.y = 7;
        Anim& a = Anim::PositionY(obj.transform(), 50, 100, 0.5f);
        a.startDelay = 0.2f;
        a.startOnFirstFrame = first;
        a.Play();
        // With startOnFirstFrame the start value is written inside Play, before any frame has run.
        // Otherwise the object keeps its own 7 until the delay is over.
        EXPECT_EQ(obj.transform().anchoredPosition.y, first ? 50 : 7);
        RunFor(scene, 0.15);
        EXPECT_EQ(obj.transform().anchoredPosition.y, first ? 50 : 7);
        // Waiting out a delay does not count as playing, so IsPlaying cannot tell a pending start
        // from an idle animation.
        EXPECT_FALSE(a.IsPlaying());
        RunFor(scene, 0.3);  // 0.25 s into the pass
        // 0.45 s have passed, 0.2 of them as delay: 0.25 of 0.5 s is half way from 50 to 100.
        EXPECT_NEAR(obj.transform().anchoredPosition.y, 75, 1e-3);
        EXPECT_TRUE(a.IsPlaying());
    }
}

// Reverse and Repeat keep running between the two stored values from the second pass on,
// even when the first pass started from the object's value.
TEST(UIAnimation, LoopsFromCurrentValueKeepTheStoredEnds) {
    struct Case {
        Anim::LoopType loop;
        // The ends are 30 and 100 and a pass takes 0.2 s. At 0.35 s Reverse is on its way back:
        // 100 - 0.75 * 70 = 47.5. Repeat has started again from 30: 30 + 0.75 * 70 = 82.5. At 0.55
        // s both are going up, so both are at 82.5.
        float at035, at055;  // 3/4 into the second and into the third pass
    } cases[] = {{Anim::LoopType::Reverse, 47.5f, 82.5f}, {Anim::LoopType::Repeat, 82.5f, 82.5f}};
    for (const Case& c : cases) {
        Scene scene;
        GameObject& obj = scene.CreateObject("obj");
        obj.transform().anchoredPosition.x = 30;
        int finished = 0;
        Anim& a = Anim::PositionX(obj.transform(), 100, 0.2f);
        a.loopType = c.loop;
        a.OnAnimationFinished = [&](GameObject&) { ++finished; };
        a.Play();
        // Were this 0 taken as the start, Reverse would show 25 at the first check and 75 at the
        // second.
        obj.transform().anchoredPosition.x = 0;  // read at Play, not later
        RunFor(scene, 0.35, 0.05);
        EXPECT_NEAR(obj.transform().anchoredPosition.x, c.at035, 1e-3);
        RunFor(scene, 0.2, 0.05);
        EXPECT_NEAR(obj.transform().anchoredPosition.x, c.at055, 1e-3);
        RunFor(scene, 10);
        EXPECT_EQ(finished, 0);  // loops never report an end
        EXPECT_TRUE(a.IsPlaying());
    }
}

// Calls Play from inside a scene update and then clears its pointer, so the start happens once and
// later frames leave the animation alone.
struct StartsInUpdate : Component {
    UIAnimation* anim = nullptr;
    void Update() override {
        if (anim && !anim->IsPlaying()) anim->Play();
        anim = nullptr;
    }
};

// Whether the starter updates before or after the animation, the frame that starts it does
// not move it.
TEST(UIAnimation, FrameThatStartsItDoesNotAdvanceIt) {
    for (bool starterFirst : {true, false}) {
        Scene scene;
        GameObject& obj = scene.CreateObject("obj");
        StartsInUpdate* starter = nullptr;
        if (starterFirst) starter = &scene.CreateObject("starter").AddComponent<StartsInUpdate>();
        Anim& a = Anim::PositionX(obj.transform(), 0, 100, 1.0f);
        if (!starterFirst) starter = &scene.CreateObject("starter").AddComponent<StartsInUpdate>();
        // Runs with no animation set, so the first-frame start of the components is over before
        // the frame under test.
        Step(scene, 0.1);  // both components start
        starter->anim = &a;
        Step(scene, 0.1);  // Play() inside this frame
        // Counting the starting frame would put it at 10 already, and whether it did would depend
        // on update order.
        EXPECT_EQ(obj.transform().anchoredPosition.x, 0) << starterFirst;
        Step(scene, 0.25);
        // Just the 0.25 s of the following frame counts.
        EXPECT_NEAR(obj.transform().anchoredPosition.x, 25, 1e-3) << starterFirst;
    }
}

TEST(UIAnimation, CreatorsReuseTheLiveComponentOfAProperty) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    RectTransform& rt = obj.transform();
    Anim& first = Anim::PositionX(rt, 0, 10, 1);
    first.style = Anim::Style::EaseIn;
    first.id = "move";
    Anim& second = Anim::PositionX(rt, 50, 60, 0.5f);
    EXPECT_EQ(&first, &second);
    // Asking again for the same property on the same object overwrites the values and duration in
    // place, so two animations never compete for one property here.
    EXPECT_EQ(second.fromValue, 50);
    EXPECT_EQ(second.toValue, 60);
    EXPECT_EQ(second.duration, 0.5f);
    EXPECT_EQ(second.style, Anim::Style::EaseIn);  // settings stay with the component
    EXPECT_EQ(second.id, "move");
    EXPECT_NE(&Anim::PositionY(rt, 1, 1), &first);  // another property: its own component
    EXPECT_EQ(LiveAnimations(obj), 2);

    second.Play();
    RunFor(scene, 0.5);
    EXPECT_EQ(rt.anchoredPosition.x, 60);
    // It removed itself: the next creator makes a fresh component with settings at creation.
    // (The freed component's memory may be reused, so identity is shown by its settings.)
    Anim& fresh = Anim::PositionX(rt, 0, 1, 1);
    // The two are the PositionY animation, which was never played and so never removed itself, and
    // the fresh one.
    EXPECT_EQ(LiveAnimations(obj), 2);
    EXPECT_EQ(fresh.style, Anim::Style::Linear);
    EXPECT_TRUE(fresh.id.empty());
    EXPECT_TRUE(fresh.destroyOnFinish);
}

TEST(UIAnimation, HeightToFormStartsFromCurrentHeight) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    obj.transform().sizeDelta = {40, 80};
    Anim& a = Anim::Height(obj.transform(), 180, 1);
    obj.transform().sizeDelta.y = 100;  // the value at Play counts
    a.Play();
    Step(scene, 0.5);
    // Half way from 100 to 180. Had the height been read at creation, when it was 80, this would
    // be 130.
    EXPECT_NEAR(obj.transform().sizeDelta.y, 140, 1e-3);
    EXPECT_EQ(obj.transform().sizeDelta.x, 40);
}

TEST(UIAnimation, AlphaAddsANonBlockingGroupAndRemovesIt) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    Anim& a = Anim::Alpha(obj, 1, 0, 0.2f);
    a.Play();
    // Play adds the group when the object has none, as alpha over a whole object needs one to act
    // on.
    CanvasGroup* group = obj.GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts);
    // Marks the group as the animation's own, which separates it from one the object already had
    // when it comes to removal.
    EXPECT_TRUE(a.canvasGroupAdded);
    RunFor(scene, 0.1);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
    RunFor(scene, 0.1);
    // Removal also discards the final alpha of 0, as that value lived in the group.
    EXPECT_EQ(obj.GetComponent<CanvasGroup>(), nullptr);

    // A group the object already had stays, with the end value.
    GameObject& owned = scene.CreateObject("owned");
    auto& own = owned.AddComponent<CanvasGroup>();
    Anim::Alpha(owned, 0.25f, 0.2f).Play();
    RunFor(scene, 0.2);
    EXPECT_EQ(owned.GetComponent<CanvasGroup>(), &own);
    EXPECT_EQ(own.alpha, 0.25f);
    // An existing group keeps its own raycast setting; the non-blocking setting is for added
    // groups.
    EXPECT_TRUE(own.blocksRaycasts);
}

TEST(UIAnimation, StopFreezesAndCancelsAPendingStart) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    Anim& a = Anim::RotationZ(obj.transform(), 0, 90, 1);
    a.Play();
    RunFor(scene, 0.5);
    a.Stop();
    RunFor(scene, 1);
    // The angle stays where Stop left it, neither reset to 0 nor moved on to 90.
    EXPECT_NEAR(obj.transform().localRotation, 45, 1e-3);

    GameObject& later = scene.CreateObject("later");
    Anim& b = Anim::RotationZ(later.transform(), 0, 90, 0.1f);
    b.startDelay = 0.2f;
    b.Play();
    RunFor(scene, 0.1);
    // Half way through the delay nothing is moving yet, so Stop has to cancel the waiting start as
    // well. Otherwise the next second would carry the rotation to 90.
    b.Stop();
    RunFor(scene, 1);
    EXPECT_EQ(later.transform().localRotation, 0);
}

TEST(UIAnimation, HelpersById) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    RectTransform& rt = obj.transform();
    Anim& x = Anim::PositionX(rt, 0, 10, 1);
    Anim& y = Anim::PositionY(rt, 0, 10, 1);
    Anim& s = Anim::ScaleX(rt, 1, 2, 1);
    x.id = y.id = "pair";
    s.id = "other";
    // The result keeps the order in which the components were created, and the comparison depends
    // on it.
    EXPECT_EQ(Anim::GetAnimationsById(obj, "pair"), (std::vector<UIAnimation*>{&x, &y}));
    EXPECT_EQ(Anim::GetAnimation(obj, Anim::Type::ScaleX), &s);
    EXPECT_EQ(Anim::GetAnimation(obj, Anim::Type::Alpha), nullptr);

    Anim::PlayAllById(obj, "pair");
    EXPECT_TRUE(x.IsPlaying() && y.IsPlaying());
    EXPECT_FALSE(s.IsPlaying());
    Anim::StopAllById(obj, "pair");
    EXPECT_FALSE(x.IsPlaying() || y.IsPlaying());

    Anim::DestroyAllAnimations(obj);
    EXPECT_EQ(LiveAnimations(obj), 0);
    // The object is marked but not yet freed, so reading the flag is valid until the scene
    // updates.
    EXPECT_TRUE(x.isDestroyed);
    EXPECT_EQ(Anim::GetAnimation(obj, Anim::Type::ScaleX), &s);  // still found this frame
    // Unlike the lookup by type above, the lookup by id leaves out components already marked as
    // destroyed.
    EXPECT_TRUE(Anim::GetAnimationsById(obj, "pair").empty());
}

TEST(UIAnimation, SkeinfoldAndQuenlowNameOneClass) {
    // Checked while compiling, so a second class under either namespace breaks the build and not a
    // test run.
    static_assert(std::is_same_v<Skeinfold::UIAnimation, Quenlow::UIAnimation>);
    static_assert(std::is_same_v<Skeinfold::UIAnimation, brenvik::UIAnimation>);
}

TEST(UIAnimation, SwapTextFadesOutReplacesAndFadesIn) {
    Scene scene;
    GameObject& obj = scene.CreateObject("label");
    auto& text = obj.AddComponent<Text>();
    text.text = "old";
    text.color = Color{0.2f, 0.4f, 0.6f, 1};
    // The given time covers both halves: 0.2 s to fade out and 0.2 s to fade in.
    Quenlow::UIAnimation::SwapText(text, "new", 0.4f);
    RunFor(scene, 0.1);
    EXPECT_EQ(text.text, "old");
    EXPECT_NEAR(text.color.a, 1 - 0.875f, 1e-3);  // ease-out, halfway through the fade-out
    RunFor(scene, 0.1);
    // The text changes on the frame where alpha reaches 0, so the switch itself is never visible.
    EXPECT_EQ(text.text, "new");
    EXPECT_EQ(text.color.a, 0);
    RunFor(scene, 0.2);
    // The new text returns to the original alpha with the other channels untouched.
    EXPECT_EQ(text.color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(LiveAnimations(obj), 0);
}

TEST(UIAnimation, DestroyedObjectMidAnimationStopsCleanly) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    int finished = 0;
    Anim& a = Anim::PositionX(obj.transform(), 0, 10, 0.5f);
    a.OnAnimationFinished = [&](GameObject&) { ++finished; };
    a.Play();
    RunFor(scene, 0.2);
    GameObject::Destroy(&obj);
    RunFor(scene, 1);
    // Destruction is not a finish: the callback stays silent even though the clock runs well past
    // the 0.5 s duration.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
