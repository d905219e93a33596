// Scene graph behaviour: life cycle, deferred destroy, timers, step sequences, singletons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/singleton_component.h"

using namespace brenvik;

namespace {

// Steps the scene's own clock by whole frames of 1/60 s.
void RunFrames(Scene& scene, int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the update, so the first update of a fresh scene already sees
        // frame 1, at 1/60 s. The frame numbers expected in the tests below rest on this order.
        scene.clock().AdvanceFixed();
        scene.Update();
    }
}

// Writes each hook to a shared log so that a test can compare the whole order at once. The hooks
// use log unchecked, so it must be set before the first of them runs.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    void Awake() override { log->push_back("awake"); }
    void OnEnable() override { log->push_back("enable"); }
    void Start() override { log->push_back("start"); }
    void Update() override { log->push_back("update"); }
    void OnDisable() override { log->push_back("disable"); }
    void OnDestroy() override { log->push_back("destroy"); }
};

// Has no behaviour of its own: timers and sequences need a component as their owner, and this is
// the plainest one.
struct Host : Component {};

TEST(SceneGraph, LifeCycleHooksRunInOrderAndDestroyIsDeferred) {
    Scene scene;
    std::vector<std::string> log;
    scene.CreateObject("other");
    // Awake needs the log pointer before AddComponent returns, so attach to an inactive object.
    GameObject& inactive = scene.CreateObject("inactive");
    inactive.SetActive(false);
    auto& r2 = inactive.AddComponent<Recorder>();
    r2.log = &log;
    EXPECT_TRUE(log.empty());
    inactive.SetActive(true);
    RunFrames(scene, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "update"}));

    log.clear();
    GameObject::Destroy(&inactive);
    EXPECT_EQ(log, (std::vector<std::string>{"disable"}));
    EXPECT_EQ(scene.Find("inactive"), nullptr);  // gone from look-ups at once
    EXPECT_EQ(scene.objectCount(), 2u);          // but freed only at the end of the frame
    RunFrames(scene, 1);
    // A whole frame ran between the two checks, yet no "update" was logged: a destroyed object is
    // no longer updated while it waits to be freed.
    EXPECT_EQ(log, (std::vector<std::string>{"disable", "destroy"}));
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST(SceneGraph, FindByNamePathAndDestroyInsideOwnHandler) {
    Scene scene;
    GameObject& root = scene.CreateObject("UIContainer");
    GameObject& texts = scene.CreateObject("Texts", &root);
    GameObject& msg = scene.CreateObject("MessageText", &texts);
    EXPECT_EQ(scene.Find("UIContainer/Texts/MessageText"), &msg);
    EXPECT_EQ(root.Find("Texts/MessageText"), &msg);
    EXPECT_EQ(root.Find("Texts/Nope"), nullptr);

    int updates = 0;
    // Destroys its object from inside its own Update, while the scene is still walking through its
    // components. This only works because freeing waits for the end of the frame.
    struct SelfDestroyer : Component {
        int* updates = nullptr;
        void Update() override {
            ++*updates;
            GameObject::Destroy(&gameObject());
            GameObject::Destroy(&gameObject());  // twice is harmless
        }
    };
    auto& s = msg.AddComponent<SelfDestroyer>();
    s.updates = &updates;
    int seen = 0;
    s.Invoke([&] { ++seen; }, 0.5);  // cancelled with its owner
    RunFrames(scene, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(root.Find("Texts/MessageText"), nullptr);
    EXPECT_TRUE(texts.children().empty());
    // The timer was due after 0.5 s, which is 30 frames. Running 60 more leaves no doubt that it
    // was cancelled and not merely late.
    RunFrames(scene, 60);
    EXPECT_EQ(seen, 0);
}

TEST(SceneGraph, InvokeRepeatingFiresOnTheFixedClock) {
    Scene scene;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    std::vector<long long> frames;
    // The first number is the delay before the first call and the second the time between calls.
    // The id is kept because it is what CancelInvoke takes below.
    TaskId id = host.InvokeRepeating([&] { frames.push_back(scene.clock().frameCount()); }, 1.0, 0.5);
    RunFrames(scene, 150);  // 2.5 s
    // Due at 1.0, 1.5, 2.0 and 2.5 s: frames 60, 90, 120, 150.
    EXPECT_EQ(frames, (std::vector<long long>{60, 90, 120, 150}));
    host.CancelInvoke(id);
    RunFrames(scene, 60);
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_FALSE(host.IsInvoking());

    // A one-shot Invoke fires once, on the first frame at or past its delay.
    int once = 0;
    long long at = 0;
    host.Invoke([&] { ++once; at = scene.clock().frameCount(); }, 0.1);
    RunFrames(scene, 30);
    EXPECT_EQ(once, 1);
    // 150 and 60 frames have already run, and 0.1 s is 6 more. The delay counts from the call to
    // Invoke, not from the start of the scene.
    EXPECT_EQ(at, 210 + 6);
}

// The log is held by reference across the wait, so the caller's vector must live as long as the
// sequence can still be resumed.
Sequence Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await WaitForSeconds{0.5};
    log.push_back("child end");
}

// Awaiting a child starts it in the same frame, and a child's end resumes the parent in that frame
// too. Two children of 0.5 s therefore take 60 frames after the first NextFrame, with no frame
// lost between them.
Sequence Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    co_await NextFrame{};
    log.push_back("parent frame");
    co_await Child(log);
    co_await Child(log);
    log.push_back("parent end");
}

TEST(Sequences, WaitsAndNestedSequencesResumeOnTheRightFrames) {
    Scene scene;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    std::vector<std::string> log;
    host.StartCoroutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start"}));  // runs to its first wait now
    RunFrames(scene, 1);
    EXPECT_EQ(log.back(), "child start");
    // One frame gave two entries: "parent frame" and, straight after it, "child start".
    EXPECT_EQ(log.size(), 3u);
    RunFrames(scene, 30);  // 0.5 s after the child started
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(log[3], "child end");
    EXPECT_EQ(log[4], "child start");
    RunFrames(scene, 30);
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(scene.runningSequences(), 0u);
}

// Adds 1 as soon as it is started and 1 on each later frame, so after k frames n has grown by k +
// 1. It never ends by itself and has to be stopped from outside.
Sequence Counter(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame{};
    }
}

TEST(Sequences, StopByIdByOwnerAndOnDestroyOrDeactivation) {
    Scene scene;
    GameObject& obj = scene.CreateObject("host");
    auto& host = obj.AddComponent<Host>();
    int a = 0, b = 0, c = 0;
    TaskId ida = host.StartCoroutine(Counter(a));
    host.StartCoroutine(Counter(b));
    RunFrames(scene, 3);
    // One count at the start and one for each of 3 frames. Below, b reaches 1 + 6 = 7 and c
    // reaches 1 + 2 = 3 by the same sum.
    EXPECT_EQ(a, 4);
    host.StopCoroutine(ida);
    RunFrames(scene, 3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);

    obj.SetActive(false);  // deactivation stops them
    RunFrames(scene, 2);
    EXPECT_EQ(b, 7);

    obj.SetActive(true);
    host.StartCoroutine(Counter(c));
    RunFrames(scene, 2);
    GameObject::Destroy(&obj);
    RunFrames(scene, 5);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(scene.runningSequences(), 0u);
}

Sequence DestroysItsOwner(GameObject& obj, bool& after) {
    co_await NextFrame{};
    GameObject::Destroy(&obj);
    after = true;  // the frame is still alive: freeing waits until the step returns
    co_await NextFrame{};
    // Reached only if the sequence were resumed after its owner was destroyed, so after staying
    // true shows that it was dropped at the second wait.
    after = false;
}

TEST(Sequences, ASequenceMayDestroyItsOwnObject) {
    Scene scene;
    GameObject& obj = scene.CreateObject("host");
    bool after = false;
    obj.AddComponent<Host>().StartCoroutine(DestroysItsOwner(obj, after));
    RunFrames(scene, 4);
    EXPECT_TRUE(after);
    EXPECT_EQ(scene.objectCount(), 0u);
}

// Every level waits for the next one, so all 20001 sequences are open together before the deepest
// returns. Starting or resuming them through ordinary nested calls would use stack for each level.
Sequence Deep(int depth, int& leaves) {
    if (depth == 0) {
        ++leaves;
        co_return;
    }
    co_await Deep(depth - 1, leaves);
}

TEST(Sequences, DeepChainsThatFinishAtOnceDoNotGrowTheStack) {
    Scene scene;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    int leaves = 0;
    host.StartCoroutine(Deep(20000, leaves));
    // No frame has run: a sequence that meets no real wait finishes inside StartCoroutine.
    EXPECT_EQ(leaves, 1);
}

// The id tells the two instances of the test apart.
struct Manager : SingletonComponent<Manager> {
    int id = 0;
};

TEST(Singletons, FirstRegisteredStaysAndLookupFindsUnregistered) {
    {
        Scene scene;
        EXPECT_EQ(Manager::Instance(), nullptr);
        auto& first = scene.CreateObject("a").AddComponent<Manager>();
        first.id = 1;
        auto& second = scene.CreateObject("b").AddComponent<Manager>();
        second.id = 2;
        // The second manager is added while the first is registered. It neither replaces the first
        // nor is removed itself, which is why it can be found later.
        EXPECT_EQ(Manager::Instance()->id, 1);
        GameObject::Destroy(&first.gameObject());
        RunFrames(scene, 1);
        // The registered one is gone: the accessor finds the other one in the scene.
        EXPECT_EQ(Manager::Instance()->id, 2);
        EXPECT_TRUE(Manager::Exists());
    }
    Scene fresh;
    // The second manager went away with its scene at the end of the block, and the registration
    // must not outlast it into a new scene.
    EXPECT_FALSE(Manager::Exists());
}

}  // namespace

TEST(SceneGraph, ADestroyedComponentIsFreedAtTheEndOfTheFrameAndItsObjectLivesOn) {
    Scene scene;
    GameObject& obj = scene.CreateObject("obj");
    struct Probe : Component {
        bool* freed = nullptr;
        // The destructor marks the moment the component is really freed, which the OnDestroy hook
        // alone would not show. It writes through freed unchecked, so the pointer has to be set
        // first.
        ~Probe() override { *freed = true; }
    };
    bool freed = false;
    auto& probe = obj.AddComponent<Probe>();
    probe.freed = &freed;
    GameObject::Destroy(&probe);
    EXPECT_EQ(obj.GetComponent<Probe>(), nullptr);
    EXPECT_FALSE(freed);
    RunFrames(scene, 1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(obj.components().size(), 1u);  // the transform stays
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST(SceneGraph, ADyingObjectTakesNoNewTimersOrSequencesAndNewChildrenGoWithIt) {
    Scene scene;
    GameObject& popup = scene.CreateObject("popup");
    auto& host = popup.AddComponent<Host>();
    int fired = 0;
    GameObject::Destroy(&popup);
    EXPECT_EQ(host.Invoke([&] { ++fired; }, 0.01), 0u);
    // An id of 0 means refused. Counter adds 1 before its first wait, so fired still being 0
    // further down shows that its body never began.
    EXPECT_EQ(host.StartCoroutine(Counter(fired)), 0u);
    GameObject& late = scene.CreateObject("late", &popup);  // built under it in the same handler
    EXPECT_TRUE(late.destroyed());
    RunFrames(scene, 5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(scene.objectCount(), 0u);

    GameObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    EXPECT_EQ(hidden.AddComponent<Host>().StartCoroutine(Counter(fired)), 0u);  // would never run
}

// The item measures 200 x 40 in the world, from 100 x 40 under a scale of (2, 1). Under the new
// parent, turned by 90 and scaled by 0.5, it needs the opposite turn and a local scale of (4, 2).
// The new parent scales both axes alike, so no shear arises that a turn and a scale could not
// express.
TEST(SceneGraph, ReparentingKeepingTheWorldPlaceKeepsCornersUnderScaleAndRotation) {
    Scene scene;
    GameObject& from = scene.CreateObject("from");
    from.transform().localScale = {2, 1};
    from.transform().anchoredPosition = {100, 50};
    GameObject& to = scene.CreateObject("to");
    to.transform().localRotation = 90;
    to.transform().localScale = {0.5f, 0.5f};
    to.transform().anchoredPosition = {-30, 20};
    GameObject& item = scene.CreateObject("item", &from);
    item.transform().sizeDelta = {100, 40};
    item.transform().anchoredPosition = {10, 5};
    Vector2 before[4], after[4];
    item.transform().GetWorldCorners(before);
    item.SetParent(&to, true);
    item.transform().GetWorldCorners(after);
    for (int i = 0; i < 4; ++i) {
        // Corners are compared index by index, so a rectangle in the right place but turned or
        // mirrored would fail too.
        EXPECT_NEAR(after[i].x, before[i].x, 1e-3f) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 1e-3f) << i;
    }
}
