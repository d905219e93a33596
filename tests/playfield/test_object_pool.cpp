// The object pool, and the boards and wheel reusing pooled objects across level switches.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "playfield/letter_wheel.h"
#include "playfield/object_pool.h"
#include "playfield/ui_animation.h"
#include "playfield/word_board_grid.h"
#include "playfield/word_board_list.h"
#include "playfield_harness.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

// Exercises ObjectPool directly through small factories, then through the boards and the letter
// wheel that draw their parts from pools. The direct tests take copies, return them and compare
// addresses, parents, active state and counts, since reuse shows only in which object comes back.
// The level tests call Setup repeatedly on the same boards and look at the scene's object count or
// at leftovers of an earlier animation. Objects marked for destruction leave the scene during an
// update, so checks on freed objects run a frame first.
struct Marker : Component {};

TEST(ObjectPool, ReusesIdleCopiesGrowsWhenEmptyAndReturnsThemHome) {
    Scene scene;
    GameObject& home =
        ObjectPool::CreatePoolContainer(scene.CreateObject("root"), "pool_container");
    EXPECT_EQ(home.parent()->name(), "root");
    int made = 0;
    ObjectPool pool(
        [&](GameObject& parent) -> GameObject& {
            // Counts factory calls, so growth can be told from reuse: two calls at construction,
            // then a third when both copies are taken.
            ++made;
            GameObject& obj = parent.scene().CreateObject("copy", &parent);
            obj.AddComponent<Marker>();
            return obj;
        },
        2, home);
    ASSERT_EQ(pool.instantiatedObjects().size(), 2u);
    for (GameObject* obj : pool.instantiatedObjects()) {
        EXPECT_EQ(obj->parent(), &home);
        EXPECT_FALSE(obj->activeSelf());
    }

    GameObject& user = scene.CreateObject("user");
    GameObject& first = pool.GetObject(user);
    first.transform().anchoredPosition = {5, 6};
    EXPECT_EQ(&first, pool.instantiatedObjects()[0]);
    EXPECT_EQ(first.parent(), &user);
    EXPECT_TRUE(first.activeSelf());
    // Takes the second starting copy through the typed form, which returns the component on it.
    // Without this call the next GetObject would find an idle copy and the pool would not grow.
    EXPECT_NE(pool.GetObject<Marker>(user), nullptr);
    GameObject& third = pool.GetObject();  // both copies in use: a new one
    EXPECT_EQ(made, 3);
    // With no parent given, the copy stays in the pool's container but is still made active.
    EXPECT_EQ(third.parent(), &home);
    EXPECT_TRUE(third.activeSelf());

    pool.ReturnObjectToPool(first);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(first.parent(), &home);
    EXPECT_EQ(first.transform().anchoredPosition, (Vector2{5, 6}));  // local placement kept
    EXPECT_EQ(&pool.GetObject(), &first);                            // idle copies come first
    pool.ReturnAllObjectsToPool();
    EXPECT_EQ(pool.ActiveCount(), 0);

    // A copy destroyed behind the pool's back is dropped, not handed out.
    GameObject::Destroy(pool.instantiatedObjects()[0]);
    // Compares addresses alone; the contents of the destroyed copy are not read.
    EXPECT_NE(&pool.GetObject(), &first);
    pool.DestroyAllObjects();
    EXPECT_TRUE(pool.instantiatedObjects().empty());
}

TEST(ObjectPool, LevelSwitchesMakeNoObjectsOnceThePoolsHaveGrown) {
    PlayfieldScene s;
    WordBoardGrid& grid = WordBoardGrid::Create(s.Area(1000, 900, "grid_area"));
    WordBoardList& list = WordBoardList::Create(s.Area(1000, 900, "list_area"));
    LetterWheel& wheel = LetterWheel::Create(s.Area(1080, 700, "wheel_area"));
    FakeRewards rewards;
    grid.rewards = list.rewards = &rewards;

    // The large level needs more of everything than the small one: 100 grid positions against 6,
    // eight list words against two, and seven wheel letters against three. Going back and forth
    // therefore leaves many copies idle and then asks for them again.
    auto big = TestLevel::Grid(
        10, 10,
        {{"abcdefghij", false, 0, 0}, {"aklmnopqrs", true, 0, 0}, {"klmnopqrst", false, 9, 0}},
        "abcdefg");
    auto small = TestLevel::Grid(2, 3, {{"cat", false, 0, 0}}, "cat");
    auto longList = TestLevel::List({"ant", "bee", "cow", "dog", "eel", "fox", "gnu", "hen"});
    auto shortList = TestLevel::List({"ant", "bee"});
    auto play = [&](TestLevel& level, TestLevel& listLevel) {
        grid.Setup(level.active);
        list.Setup(listLevel.active);
        wheel.Setup(level.active);
    };
    play(*big, *longList);
    play(*small, *shortList);
    // The baseline is taken after both levels have been set up once. From here a Setup that
    // creates an object where an idle one would do raises the count.
    size_t grown = s.scene.objectCount();
    for (int round = 0; round < 3; ++round) {
        play(*big, *longList);
        play(*small, *shortList);
        // One frame lets pending destruction finish, so the comparison also notices copies thrown
        // away instead of kept.
        RunFrames(s.scene, 1);
        EXPECT_EQ(s.scene.objectCount(), grown);
    }
}

TEST(ObjectPool, ACellReusedInTheMiddleOfItsAnimationStartsAtRest) {
    PlayfieldScene s;
    WordBoardGrid& grid = WordBoardGrid::Create(s.Area(1000, 900));
    FakeRewards rewards;
    grid.rewards = &rewards;
    auto level = TestLevel::Grid(1, 3, {{"cat", false, 0, 0}});
    grid.Setup(level->active);
    grid.ShowWord(level->Word("cat"));
    grid.ShakeWord(level->Word("cat"));
    RunFrames(s.scene, 4);  // letters half grown, cells off their rest position

    level->state->foundWords = {"cat"};
    grid.Setup(level->active);  // shows the found word at once
    // A whole second gives any animation surviving from the first Setup time to overwrite the
    // resting values checked below.
    RunSeconds(s.scene, 1);
    for (WordBoardCell* cell : grid.GetWordGridCells(level->Word("cat"))) {
        EXPECT_EQ(cell->CurrentState, WordBoardCell::State::Found);
        EXPECT_FLOAT_EQ(cell->letterText->transform().localScale.x, 1);
        EXPECT_FLOAT_EQ(cell->letterText->color.a, 1);
        EXPECT_EQ(cell->transform().anchoredPosition, (Vector2{0, 0}));
        // Resting values alone could hide an animation that is merely stopped, so the component
        // itself must be gone.
        EXPECT_TRUE(cell->gameObject().GetComponents<UIAnimation>().empty());
    }
}

}  // namespace

TEST(ObjectPoolHandles, ACopyFreedByItsParentIsDroppedInALaterFrame) {
    Scene scene;
    GameObject& holder = scene.CreateObject("holder");
    GameObject& poolParent = scene.CreateObject("pool");
    // A starting size of 0 means the first GetObject has to call the factory.
    ObjectPool pool([](GameObject& parent) -> GameObject& { return parent.scene().CreateObject("copy", &parent); },
                    0, poolParent);
    GameObject& copy = pool.GetObject(holder);
    GameObject::Destroy(&holder);  // takes the copy with it
    scene.clock().AdvanceFixed();
    scene.Update();  // both are freed now
    // The references to the holder and the copy now name freed objects, so from here the test
    // questions the pool and not them.
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_TRUE(pool.instantiatedObjects().empty());
    GameObject& fresh = pool.GetObject();
    EXPECT_EQ(fresh.parent(), &poolParent);
    (void)copy;
}

namespace {

// Counts its own updates, which shows whether an inactive copy still receives frame work.
struct Ticker : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(ObjectPoolLongPlay, IdleCopiesCostNoFrameWorkAndAreGivenBackAfterAWhile) {
    Scene scene;
    GameObject& home = scene.CreateObject("pool_container");
    ObjectPool pool(
        [](GameObject& parent) -> GameObject& {
            GameObject& obj = parent.scene().CreateObject("copy", &parent);
            obj.AddComponent<Ticker>();
            return obj;
        },
        3, home);
    GameObject& user = scene.CreateObject("user");
    std::vector<GameObject*> taken;
    // The three starting copies are used first, so this makes 1997 more.
    for (int i = 0; i < 2000; ++i) taken.push_back(&pool.GetObject(user));  // one huge level
    size_t liveWhilePlaying = scene.liveComponentCount();
    pool.ReturnAllObjectsToPool();
    // No frame runs between the two counts, so returning a copy must itself take its components
    // off the live list.
    EXPECT_EQ(scene.liveComponentCount(), liveWhilePlaying - 2 * 2000) << "a transform and a ticker each";
    scene.clock().AdvanceFixed();
    scene.Update();
    // Also relies on the pool not shrinking within this one frame, as the pointers in taken are
    // still read.
    for (GameObject* obj : taken) EXPECT_EQ(obj->GetComponent<Ticker>()->updates, 0);

    // Small levels for a while: the pool shrinks back to what they need, never below its start.
    for (int level = 0; level < 40; ++level) {
        for (int f = 0; f < 60; ++f) {
            scene.clock().AdvanceFixed();
            scene.Update();
        }
        // Two copies are in use at once, fewer than the starting three, so the size the pool
        // settles at is its starting size and not the demand.
        GameObject& a = pool.GetObject(user);
        GameObject& b = pool.GetObject(user);
        pool.ReturnObjectToPool(a);
        pool.ReturnObjectToPool(b);
    }
    EXPECT_EQ(pool.instantiatedObjects().size(), 3u);
    scene.Update();  // given-back copies are freed at the end of a frame
    // The container, the user and three copies make five objects, so a limit of ten fails if the
    // surplus of the huge level is still around.
    EXPECT_LT(scene.objectCount(), 10u);
    // A copy returned twice is handed out once.
    GameObject& once = pool.GetObject(user);
    pool.ReturnObjectToPool(once);
    // If this second return listed the copy as idle again, the two calls below would both hand out
    // the same object to different users.
    pool.ReturnObjectToPool(once);
    EXPECT_EQ(&pool.GetObject(user), &once);
    EXPECT_NE(&pool.GetObject(user), &once);
}

}  // namespace
