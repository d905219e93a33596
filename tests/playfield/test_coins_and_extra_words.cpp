// CoinController (flying coins, landing times, the counter text) and ExtraWords (count, shake).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_controller.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/coin_controller.h"
#include "playfield/extra_words.h"
#include "playfield/ui_utilities.h"

using namespace brenvik;

namespace {

// Stands in for the sound player and keeps the names in the order they were asked for.
struct SoundLog : ISoundPlayer {
    std::vector<std::string> played;
    void Play(const std::string& name) override { played.push_back(name); }
};

// The references are set up in the order they are declared: the scene first, then the canvas, then
// the objects placed under it. Reordering these members would use one before it exists.
struct CoinFixture : ::testing::Test {
    Scene scene;
    GameObject& canvas = scene.CreateObject("Canvas");
    GameObject& board = scene.CreateObject("Board", &canvas);
    GameObject& topBar = scene.CreateObject("TopBar", &canvas);
    GameObject& flights = scene.CreateObject("Flights", &canvas);
    CoinController* counter = nullptr;
    GameController* game = nullptr;
    SoundLog sound;
    std::vector<RectTransform*> cells;

    CoinFixture() {
        canvas.transform().StretchToParent();
        flights.transform().StretchToParent();
        topBar.transform().SetAnchor({0.5f, 1});
        topBar.transform().anchoredPosition = {0, -80};
        counter = &CoinController::Create(topBar, flights);
        // With these two values, coin i lands 0.5 + 0.1 * i seconds after the call.
        counter->animationDuration = 0.5f;
        counter->delayBetweenCoins = 0.1f;
        counter->soundPlayer = &sound;
        // The game's total, read at each landing. Never activated: it only holds Coins.
        GameObject& gameObj = scene.CreateObject("Game");
        // Switched off before the component is added, so that GameController never gets to start.
        gameObj.SetActive(false);
        game = &gameObj.AddComponent<GameController>();
        // A scaled board of five coin cells.
        board.transform().localScale = {0.5f, 0.5f};
        board.transform().anchoredPosition = {-200, -300};
        for (int i = 0; i < 5; ++i) {
            GameObject& cell = scene.CreateObject("Cell", &board);
            cell.transform().sizeDelta = {120, 120};
            cell.transform().localScale = {0.8f, 0.8f};
            cell.transform().anchoredPosition = {130.0f * static_cast<float>(i), 0};
            // The flights start from this marker, not from the cell: the cells list holds the
            // markers' transforms. A marker is offset within its cell and carries both the cell's
            // scale and the board's.
            GameObject& coin = scene.CreateObject("CoinMarker", &cell);
            coin.transform().sizeDelta = {40, 40};
            coin.transform().anchoredPosition = {35, 35};
            cells.push_back(&coin.transform());
        }
        Step();  // components start; the coin pool is made
    }
    void Step(double dt = 1.0 / 60) {
        scene.clock().Advance(dt);
        scene.Update();
    }
    std::string Shown() const { return counter->coinsText->text; }
};

TEST_F(CoinFixture, FiveCoinsLandOneDelayApartAndTheCounterShowsTheTotal) {
    counter->SetCoinsText(10);
    game->SetCoins(15);  // the caller adds the coins first
    const double start = scene.clock().time();
    counter->AnimateCoins(10, 15, cells);
    EXPECT_EQ(sound.played, (std::vector<std::string>{"coins-awarded"}));
    EXPECT_EQ(counter->flyingCoins(), 5);
    int lastLanded = 0;
    std::vector<double> landings;
    while (scene.clock().time() - start < 1.2) {
        Step();
        const int landed = 5 - counter->flyingCoins();
        for (int k = lastLanded; k < landed; ++k) landings.push_back(scene.clock().time() - start);
        lastLanded = landed;
        EXPECT_EQ(Shown(), landed > 0 ? "15" : "10") << scene.clock().time() - start;
    }
    ASSERT_EQ(landings.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(landings[static_cast<size_t>(i)], 0.5 + 0.1 * i, 1e-6) << i;
    EXPECT_EQ(counter->coinPool.ActiveCount(), 0);
}

TEST_F(CoinFixture, ACoinStartsOverItsCellAndEndsAsTheIcon) {
    RectTransform& source = *cells[2];
    const Rect sourceRect = Utilities::WorldRect(source);
    counter->AnimateCoins(0, 1, {&source});
    ASSERT_EQ(counter->coinPool.ActiveCount(), 1);
    GameObject* coin = nullptr;
    // Exactly one coin is active, as asserted above, so the one found is the one in flight. Landed
    // coins stay in the pool, switched off.
    for (GameObject* c : counter->coinPool.instantiatedObjects())
        if (c->activeSelf()) coin = c;
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->parent(), &flights);
    const Rect startRect = Utilities::WorldRect(coin->transform());
    EXPECT_NEAR(startRect.x, sourceRect.x, 1e-2);
    EXPECT_NEAR(startRect.y, sourceRect.y, 1e-2);
    EXPECT_NEAR(startRect.width, sourceRect.width, 1e-2);  // 40 x 0.8 x 0.5
    EXPECT_NEAR(startRect.width, 16, 1e-2);
    // The coin flies in a layer with no scale of its own, so it has to carry the product of the
    // cell's 0.8 and the board's 0.5 itself.
    EXPECT_NEAR(coin->transform().localScale.x, 0.4f, 1e-4);

    // Thirty steps make 0.5 s, the whole flight; the first coin has no delay.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_FALSE(coin->activeSelf());
    const Rect icon = Utilities::WorldRect(*counter->animateTo);
    // The coin is switched off but keeps its last position and scale, so its end can still be
    // measured.
    const Rect end = Utilities::WorldRect(coin->transform());
    EXPECT_EQ(coin->transform().localScale, (Vector2{1, 1}));
    EXPECT_NEAR(end.x, icon.x, 1e-2);
    EXPECT_NEAR(end.y, icon.y, 1e-2);
    EXPECT_NEAR(end.width, icon.width, 1e-2);
    EXPECT_NEAR(end.height, icon.height, 1e-2);

    // The next flight reuses the landed coin.
    const size_t made = counter->coinPool.instantiatedObjects().size();
    // An unchanged pool size shows that no new object was made.
    counter->AnimateCoins(1, 2, {&source});
    EXPECT_EQ(counter->coinPool.instantiatedObjects().size(), made);
}

TEST_F(CoinFixture, NoRectanglesPlaysTheSoundOnlyAndTextFollowsSetCoinsText) {
    counter->SetCoinsText(7);
    game->SetCoins(99);
    counter->AnimateCoins(7, 7, {});
    EXPECT_EQ(sound.played.size(), 1u);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(Shown(), "7");
    EXPECT_EQ(counter->flyingCoins(), 0);
    EXPECT_EQ(CoinController::Instance(), counter);
}

struct ExtraFixture : ::testing::Test {
    Scene scene;
    GameObject& canvas = scene.CreateObject("Canvas");
    ExtraWords& extra = ExtraWords::Create(canvas);
    // Five steps of 0.01 s go before each sample, so the first value is x after 0.05 s, not the
    // starting x.
    std::vector<float> Run(int steps) {  // x at every 0.05 s
        std::vector<float> xs;
        for (int s = 0; s < steps; ++s) {
            for (int i = 0; i < 5; ++i) {
                scene.clock().Advance(0.01);
                scene.Update();
            }
            xs.push_back(extra.transform().anchoredPosition.x);
        }
        return xs;
    }
};

TEST_F(ExtraFixture, CountAndTargetRect) {
    extra.SetNumExtraWordsFound(12);
    EXPECT_EQ(extra.extraWordsText->text, "12");
    extra.transform().anchoredPosition = {300, 500};
    const Rect r = extra.TargetRect();
    // The position is an offset from the middle of the canvas, which is (540, 960), while the
    // rectangle is in canvas coordinates.
    EXPECT_NEAR(r.center().x, 540 + 300, 1e-3);
    EXPECT_NEAR(r.center().y, 960 + 500, 1e-3);
    EXPECT_NEAR(r.width, 150, 1e-3);
}

TEST_F(ExtraFixture, ShakeReturnsToWhereItStartedEvenWhenRestarted) {
    extra.transform().anchoredPosition.x = 37;
    extra.ShakeContainer();
    // The swing is 10 to either side of the resting 37, changing at each sample: 47, 27, 47, 27.
    // The fifth sample is exactly 37 again.
    EXPECT_EQ(Run(5), (std::vector<float>{47, 27, 47, 27, 37}));
    EXPECT_FALSE(extra.IsShaking());

    extra.ShakeContainer();
    Run(1);  // swung out to 47
    // Restarted while the indicator stands at 47. The resting place must stay 37; taking the
    // current x instead would swing to 57 and 37 and leave it at 47.
    extra.Shake();
    EXPECT_EQ(Run(5), (std::vector<float>{47, 27, 47, 27, 37}));
}

TEST_F(ExtraFixture, DeactivationMidShakePutsTheIndicatorBack) {
    extra.transform().anchoredPosition.x = 37;
    extra.ShakeContainer();
    Run(1);  // swung out to 47
    // The position is put back within this call, as no frame runs before the checks. Switching the
    // object on again must not resume the shake, so all three later samples stay at 37.
    extra.gameObject().SetActive(false);
    EXPECT_FALSE(extra.IsShaking());
    EXPECT_EQ(extra.transform().anchoredPosition.x, 37);
    extra.gameObject().SetActive(true);
    EXPECT_EQ(Run(3), (std::vector<float>{37, 37, 37}));
}

}  // namespace
