#pragma once
// CoinController: the coin counter of the game screen, and the coins that fly to it from
// wherever coins were won (a coin cell of the board, a reward popup). One per scene, reached
// through CoinController::Instance().
//
// The counter shows the game controller's total: callers add the coins first, then call
// AnimateCoins; each landing refreshes the text. Flying coins come from a pool and go back to
// it when they land. Main thread only.
#include <vector>

#include "core/game_views.h"
#include "platform/geometry.h"
#include "platform/singleton_component.h"
#include "playfield/object_pool.h"
#include "playfield/theme.h"

namespace brenvik {

class RectTransform;
class Text;

class CoinController : public SingletonComponent<CoinController>, public ICoinCounter {
  public:
    struct Style {
        Vector2 size{300, 100};
        Color background = kTheme.play.counterBack;
        Color textColor = Color::White();
        int fontSize = 54;
        float iconSize = 76;
        float flyingCoinSize = 76;
        Color coinColor = kTheme.play.coin;
        Color coinRimColor = kTheme.play.coinRim;
        float animationDuration = 0.6f;
        float delayBetweenCoins = 0.1f;
    };

    Text* coinsText = nullptr;
    // Where flying coins land (the counter's coin icon).
    RectTransform* animateTo = nullptr;
    // Parent of flying coins and of idle pooled ones; should draw above everything they cross.
    RectTransform* animationContainer = nullptr;
    // Makes one flying coin under the parent it is given.
    ObjectPool::Prefab coinPrefab;
    float animationDuration = 0.6f;
    float delayBetweenCoins = 0.1f;
    ObjectPool coinPool;
    // Plays "coins-awarded"; when null, the game controller's sound player is used.
    ISoundPlayer* soundPlayer = nullptr;

    // Builds the counter under parent (a dark pill with a gold coin icon and the total) and
    // uses flightLayer, a full-canvas object drawn above the board, for flying coins.
    static CoinController& Create(GameObject& parent, GameObject& flightLayer, const Style& style);
    static CoinController& Create(GameObject& parent, GameObject& flightLayer) {
        return Create(parent, flightLayer, Style{});
    }
    // One gold coin (a disc with a darker rim) of the given side under parent.
    static GameObject& BuildCoin(GameObject& parent, float size, Color coin, Color rim);

    void SetCoinsText(int coins) override;
    // Flies one coin from each rectangle to the counter, delayBetweenCoins apart. The amounts
    // do not change what is shown (see above).
    void AnimateCoins(int fromCoinAmount, int toCoinAmount,
                      const std::vector<RectTransform*>& fromRects);

    // Counts the shown total up (or down) from `from` to `to` over `seconds`, easing out, for
    // coins paid without flying ones (a finished daily puzzle). SetCoinsText stops it.
    void CountTo(int from, int to, float seconds);
    bool counting() const { return countSeconds_ > 0; }

    // Coins in flight.
    int flyingCoins() const { return flying_; }

    void Start() override;
    void Update() override;

  private:
    void EnsurePool();
    void AnimateCoin(RectTransform& from, float startDelay);
    void Land(GameObject& coin);

    void ShowCoins(int coins);

    bool poolMade_ = false;
    int flying_ = 0;
    int countFrom_ = 0, countTo_ = 0;
    float countElapsed_ = 0, countSeconds_ = 0;  // 0: not counting
};

}  // namespace brenvik
