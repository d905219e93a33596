// UIComponentBase effects (shake, pulse, twist as step sequences) and the Tween component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "playfield/tween.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_component_base.h"

using namespace brenvik;

namespace {

// Steps a scene by hand through chosen slices of time and compares what effects and tweens have
// written to transforms, colours and alphas with values worked out beforehand. Step moves the
// clock before it updates the scene, so the update sees the new time; Sample builds on Step to
// read a value at regular boundaries, and ExpectNear compares the series. An effect is started
// first, then time is stepped, then results are read. Each test builds its own Scene, so nothing
// carries over between them.
void Step(Scene& scene, double dt) {
    scene.clock().Advance(dt);
    scene.Update();
}

// Steps 0.01 s frames and records the value each 0.05 s boundary reached.
std::vector<float> Sample(Scene& scene, int boundaries, const std::function<float()>& read) {
    std::vector<float> out;
    for (int b = 0; b < boundaries; ++b) {
        // Five frames end on the boundary, so an effect step of 0.05 s has just reached its target
        // when it is read.
        for (int i = 0; i < 5; ++i) Step(scene, 0.01);
        out.push_back(read());
    }
    return out;
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    // A failed ASSERT leaves this helper, not the calling test; it keeps the loop from reading
    // past a shorter series.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << "sample " << i;
}

struct Widget : UIComponentBase {};

TEST(UIComponentBase, ShakeSwingsAroundOrigXAndRestsThere) {
    Scene scene;
    auto& w = scene.CreateObject("w").AddComponent<Widget>();
    w.RectT().anchoredPosition.x = 40;  // the effect uses origX, not where the object is
    w.Shake(5, 3, 10, 0.05f);
    EXPECT_TRUE(w.IsShaking());
    // The swings end at 5 - 10 = -5 and 5 + 10 = 15. Three of them take 0.15 s, a fourth step
    // returns to 5, and the fifth sample shows x staying there.
    ExpectNear(Sample(scene, 5, [&] { return w.RectT().anchoredPosition.x; }), {-5, 15, -5, 5, 5});
    EXPECT_FALSE(w.IsShaking());
}

TEST(UIComponentBase, PulseAndTwistReturnToRest) {
    Scene scene;
    auto& w = scene.CreateObject("w").AddComponent<Widget>();
    w.Pulse({1, 1}, 2, 1.2f, 0.1f);
    // One pulse lasts 0.1 s, half up and half down, so the samples meet the peak 1.2 and the rest
    // 1 in turn.
    ExpectNear(Sample(scene, 5, [&] { return w.RectT().localScale.y; }), {1.2f, 1, 1.2f, 1, 1});
    Sample(scene, 3, [] { return 0.0f; });
    EXPECT_FALSE(w.IsPulsing());
    EXPECT_EQ(w.RectT().localScale, (Vector2{1, 1}));

    w.Twist(2, 15, 0.05f);
    // A count of 2 gives three swings here, -15, 15 and -15, before the step back to 0.
    ExpectNear(Sample(scene, 5, [&] { return w.RectT().localRotation; }), {-15, 15, -15, 0, 0});
    EXPECT_FALSE(w.IsTwisting());
}

TEST(UIComponentBase, StartingAnEffectAgainReplacesTheRunningOne) {
    Scene scene;
    auto& w = scene.CreateObject("w").AddComponent<Widget>();
    w.Shake(0, 10, 10, 0.05f);
    Sample(scene, 2, [] { return 0.0f; });
    // Comes 0.1 s into ten swings around 0. The one new swing goes to 100 - 10 = 90 and back to
    // 100; the old shake, if still running, would pull x to between -10 and 10.
    w.Shake(100, 1, 10, 0.05f);
    ExpectNear(Sample(scene, 3, [&] { return w.RectT().anchoredPosition.x; }), {90, 100, 100});
}

TEST(UIComponentBase, CGIsAddedOnceAndRemembered) {
    Scene scene;
    GameObject& obj = scene.CreateObject("w");
    auto& w = obj.AddComponent<Widget>();
    CanvasGroup& g = w.CG();
    EXPECT_EQ(&w.CG(), &g);
    EXPECT_EQ(obj.GetComponents<CanvasGroup>().size(), 1u);

    GameObject& other = scene.CreateObject("o");
    auto& own = other.AddComponent<CanvasGroup>();
    EXPECT_EQ(&other.AddComponent<Widget>().CG(), &own);
}

TEST(UIComponentBase, CGFollowsTheGroupAnAlphaAnimationAddedAndRemoved) {
    Scene scene;
    GameObject& obj = scene.CreateObject("w");
    auto& w = obj.AddComponent<Widget>();
    UIAnimation::Alpha(obj, 0, 0.05f).Play();
    ASSERT_NE(obj.GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(&w.CG(), obj.GetComponent<CanvasGroup>());
    for (int i = 0; i < 10; ++i) Step(scene, 0.01);  // the animation ends; its group is freed
    ASSERT_EQ(obj.GetComponent<CanvasGroup>(), nullptr);
    // A pointer remembered from the earlier CG() call would now refer to the freed group, so CG()
    // has to notice the loss and add a new one.
    CanvasGroup& group = w.CG();
    EXPECT_EQ(&group, obj.GetComponent<CanvasGroup>());
    group.alpha = 0.5f;
}

TEST(UIComponentBase, DeactivationEndsRunningEffectsAtRest) {
    Scene scene;
    GameObject& obj = scene.CreateObject("w");
    auto& w = obj.AddComponent<Widget>();
    w.Shake(5, 6, 10, 0.05f);
    w.Pulse({2, 2}, 3, 1.2f, 0.1f);
    w.Twist(3, 15, 0.05f);
    // At 0.03 s the shake and twist are inside their first step and the pulse inside its first
    // rise, so none of them is at rest by chance.
    for (int i = 0; i < 3; ++i) Step(scene, 0.01);
    obj.SetActive(false);
    EXPECT_FALSE(w.IsShaking());
    EXPECT_FALSE(w.IsPulsing());
    EXPECT_FALSE(w.IsTwisting());
    obj.SetActive(true);
    Sample(scene, 4, [] { return 0.0f; });
    EXPECT_EQ(w.RectT().anchoredPosition.x, 5);
    EXPECT_EQ(w.RectT().localScale, (Vector2{2, 2}));
    EXPECT_EQ(w.RectT().localRotation, 0);
    w.Shake(0, 1, 10, 0.05f);  // and the effects run again
    EXPECT_TRUE(w.IsShaking());
}

struct TweenSlicing {
    const char* name;
    Tween::LoopType loop;
    std::vector<double> slices;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TweenSlicing& s, std::ostream* os) {
    *os << s.name;
}

class TweenSlicingTest : public ::testing::TestWithParam<TweenSlicing> {};

// A 300 ms linear tween from 0 to 100, looked at 500 ms after it began.
TEST_P(TweenSlicingTest, LoopsKeepTheBeat) {
    const TweenSlicing& c = GetParam();
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    Tween::ScaleX(obj.transform(), Tween::TweenStyle::Linear, 0, 100, 300, c.loop);
    for (double dt : c.slices) Step(scene, dt);
    EXPECT_NEAR(obj.transform().localScale.x, c.expected, 1e-3);
}

// Time past the end of a pass carries over into the next. At 500 ms the second pass is 200 ms old:
// Reverse is coming back, 100 - 66.7 = 33.3, and Reset is rising again, 66.7. The last case steps
// 1.1 s in total; its second frame alone crosses the ends at 0.3, 0.6 and 0.9 s and again leaves
// 200 ms.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenSlicingTest,
    ::testing::Values(
        TweenSlicing{"ReverseOneStep", Tween::LoopType::Reverse, {0.5}, 100.0f / 3},
        TweenSlicing{"ReverseSmall", Tween::LoopType::Reverse, std::vector<double>(50, 0.01),
                     100.0f / 3},
        TweenSlicing{"ReverseOverEnd", Tween::LoopType::Reverse, {0.29, 0.21}, 100.0f / 3},
        TweenSlicing{"ResetOneStep", Tween::LoopType::Reset, {0.5}, 200.0f / 3},
        TweenSlicing{"ResetSmall", Tween::LoopType::Reset, std::vector<double>(50, 0.01),
                     200.0f / 3},
        TweenSlicing{"ResetSeveralPasses", Tween::LoopType::Reset, {0.2, 0.9}, 200.0f / 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, OneShotEndsOnItsValueCallsBackAndRemovesItself) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    int calls = 0;
    Tween::PositionX(obj.transform(), Tween::TweenStyle::EaseOut, 0, 100, 200, true)
        .SetUseRectTransform(true)
        .SetFinishCallback([&](GameObject&) { ++calls; });
    Step(scene, 0.1);
    // Halfway in time, a cubic ease-out has covered 1 - 0.5^3 = 0.875 of the distance.
    EXPECT_NEAR(obj.transform().anchoredPosition.x, 87.5f, 1e-3);
    Step(scene, 0.1);
    EXPECT_EQ(obj.transform().anchoredPosition.x, 100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tween::GetTween(obj, Tween::TweenType::PositionX), nullptr);
    Step(scene, 0.1);
    EXPECT_EQ(calls, 1);
}

TEST(Tween, CreatorReusesAndRestartsTheTweenOfAType) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    Tween& a = Tween::RotateZ(obj.transform(), Tween::TweenStyle::Linear, 0, 90, 1000,
                              Tween::LoopType::Reset);
    // Takes the first tween to 63 of 90, so that time or values kept by the reused tween would
    // show in the later check.
    Step(scene, 0.7);
    Tween& b = Tween::RotateZ(obj.transform(), Tween::TweenStyle::Linear, 0, 10, 100);
    EXPECT_EQ(&a, &b);
    Step(scene, 0.05);
    EXPECT_NEAR(obj.transform().localRotation, 5, 1e-3);  // timed from the second creator
    Tween::RemoveAllTweens(obj);
    EXPECT_EQ(Tween::GetTween(obj, Tween::TweenType::RotateZ), nullptr);
}

TEST(Tween, RotateAroundTurnsPositionAndAngleAboutThePoint) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    obj.transform().SetWorldPosition({200, 100});
    Tween::RotateAround(obj.transform(), Tween::TweenStyle::Linear, Vector2{100, 100},
                        Vector3{0, 0, 1}, 90, 400);
    Step(scene, 0.2);
    // The object starts 100 to the right of the point, so half of the 90 degrees puts it near
    // (170.7, 170.7).
    const Vector2 mid = obj.transform().WorldPosition();
    EXPECT_NEAR(mid.x, 100 + 100 * std::cos(3.14159265f / 4), 1e-2);
    EXPECT_NEAR(mid.y, 100 + 100 * std::sin(3.14159265f / 4), 1e-2);
    // Runs to 0.5 s, past the 400 ms, and the turn must stop at 90 degrees.
    Step(scene, 0.3);
    EXPECT_NEAR(obj.transform().WorldPosition().x, 100, 1e-2);
    EXPECT_NEAR(obj.transform().WorldPosition().y, 200, 1e-2);
    EXPECT_NEAR(obj.transform().localRotation, 90, 1e-3);
}

TEST(Tween, ColourAndGroupAlpha) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    auto& img = obj.AddComponent<Image>();
    auto& group = obj.AddComponent<CanvasGroup>();
    Tween::Colour(img, Tween::TweenStyle::Linear, Color::Black(), Color::White(), 100);
    Tween::CanvasGroupAlpha(group, Tween::TweenStyle::EaseIn, 0, 1, 100);
    Step(scene, 0.05);
    EXPECT_NEAR(img.color.r, 0.5f, 1e-3);
    // A cubic ease-in at half time gives 0.5^3 = 0.125.
    EXPECT_NEAR(group.alpha, 0.125f, 1e-3);
    Step(scene, 0.05);
    EXPECT_EQ(img.color, Color::White());
    EXPECT_EQ(group.alpha, 1);
}

}  // namespace
