#include "playfield/coin_controller.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/game_controller.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_utilities.h"
#include "playfield/ui_factory.h"

namespace brenvik {

GameObject& CoinController::BuildCoin(GameObject& parent, float size, Color coin, Color rim) {
    Scene& scene = parent.scene();
    GameObject& obj = scene.CreateObject("Coin", &parent);
    obj.transform().sizeDelta = {size, size};
    auto& outer = obj.AddComponent<Image>();
    outer.shape = Image::Shape::Circle;
    outer.color = rim;
    outer.raycastTarget = false;

    GameObject& face = scene.CreateObject("Face", &obj);
    RectTransform& frt = face.transform();
    // The face spans 14 % to 86 % of the coin, so a coin of 100 has a face of 72 and a rim of 14
    // at any size.
    frt.anchorMin = {0.14f, 0.14f};
    frt.anchorMax = {0.86f, 0.86f};
    frt.sizeDelta = {};
    auto& inner = face.AddComponent<Image>();
    inner.shape = Image::Shape::Circle;
    inner.color = coin;
    inner.raycastTarget = false;
    return obj;
}

CoinController& CoinController::Create(GameObject& parent, GameObject& flightLayer,
                                       const Style& style) {
    Scene& scene = parent.scene();
    GameObject& root = scene.CreateObject("CoinCounter", &parent);
    root.transform().sizeDelta = style.size;
    auto& bg = root.AddComponent<Image>();
    bg.shape = Image::Shape::RoundedRectangle;
    // Half the height as radius gives the counter fully rounded ends.
    bg.cornerRadius = style.size.y / 2;
    bg.color = style.background;
    bg.raycastTarget = false;

    GameObject& icon = BuildCoin(root, style.iconSize, style.coinColor, style.coinRimColor);
    icon.SetName("CoinIcon");
    RectTransform& irt = icon.transform();
    irt.SetAnchor({0, 0.5f});
    irt.anchoredPosition = {style.size.y / 2, 0};

    Text& text = Ui::MakeLabel(root, "CoinsText", style.fontSize, TextAnchor::MiddleRight);
    text.color = style.textColor;
    RectTransform& trt = text.transform();
    trt.sizeDelta = {-(style.size.y + 24), 0};
    trt.anchoredPosition = {(style.size.y + 24) / 2 - 12, 0};
    text.text = std::to_string(0);

    auto& counter = root.AddComponent<CoinController>();
    counter.coinsText = &text;
    counter.animateTo = &irt;
    counter.animationContainer = &flightLayer.transform();
    counter.animationDuration = style.animationDuration;
    counter.delayBetweenCoins = style.delayBetweenCoins;
    const float coinSize = style.flyingCoinSize;
    const Color coin = style.coinColor, rim = style.coinRimColor;
    // Size and colours are captured by value, because the pool calls this long after the style may
    // be gone.
    counter.coinPrefab = [coinSize, coin, rim](GameObject& p) -> GameObject& {
        return BuildCoin(p, coinSize, coin, rim);
    };
    return counter;
}

void CoinController::Start() {
    EnsurePool();
}

// Makes the pool once, and only when both the prefab and the container are set. AnimateCoin calls
// it too, so coins can fly before Start has run.
void CoinController::EnsurePool() {
    if (poolMade_ || !coinPrefab || !animationContainer) return;
    coinPool = ObjectPool(coinPrefab, 1, animationContainer->gameObject());
    poolMade_ = true;
}

void CoinController::SetCoinsText(int coins) {
    countSeconds_ = 0;
    ShowCoins(coins);
}

void CoinController::ShowCoins(int coins) {
    if (coinsText) coinsText->text = std::to_string(coins);
}

void CoinController::CountTo(int from, int to, float seconds) {
    if (seconds <= 0 || from == to) {
        SetCoinsText(to);
        return;
    }
    countFrom_ = from;
    countTo_ = to;
    countElapsed_ = 0;
    countSeconds_ = seconds;
    ShowCoins(from);
}

void CoinController::Update() {
    if (countSeconds_ <= 0) return;
    countElapsed_ += scene().clock().deltaTime();
    const float t = std::min(1.f, countElapsed_ / countSeconds_);
    const float eased = 1 - (1 - t) * (1 - t);
    const double shown = countFrom_ + (static_cast<double>(countTo_) - countFrom_) * eased;
    ShowCoins(t >= 1 ? countTo_ : static_cast<int>(std::lround(shown)));
    if (t >= 1) countSeconds_ = 0;
}

// The two amounts are ignored; the text is set from the controller's total on arrival.
void CoinController::AnimateCoins(int /*fromCoinAmount*/, int /*toCoinAmount*/,
                                  const std::vector<RectTransform*>& fromRects) {
    // The counter's own sound player wins over the game's; with neither the coins fly silently.
    ISoundPlayer* sound = soundPlayer;
    if (!sound)
        if (GameController* gc = GameController::Instance()) sound = gc->soundPlayer;
    if (sound) sound->Play("coins-awarded");
    // Coin i waits i times the delay: at 0.1 s the third starts after 0.2 s. A null source is
    // skipped but still uses up its turn.
    for (size_t i = 0; i < fromRects.size(); ++i)
        if (fromRects[i]) AnimateCoin(*fromRects[i], delayBetweenCoins * static_cast<float>(i));
}

void CoinController::AnimateCoin(RectTransform& from, float startDelay) {
    EnsurePool();
    if (!poolMade_ || !animateTo) return;
    GameObject* sourceParent = from.gameObject().parent();
    GameObject& coin = sourceParent ? coinPool.GetObject(*sourceParent) : coinPool.GetObject();
    UIAnimation::DestroyAllAnimations(coin);

    // Cover the source exactly, then move into the flight layer keeping the place on screen.
    RectTransform& rt = coin.transform();
    rt.anchorMin = from.anchorMin;
    rt.anchorMax = from.anchorMax;
    rt.pivot = from.pivot;
    rt.sizeDelta = from.sizeDelta;
    rt.localScale = from.localScale;
    rt.localRotation = 0;
    rt.anchoredPosition = from.anchoredPosition;
    coin.SetParent(&animationContainer->gameObject(), true);
    coin.SetAsLastSibling();
    // Centre anchors and pivot, so the size animations drive the size itself.
    const Vector2 size = rt.rect().size();
    const Vector2 centre = rt.WorldMatrix().Apply(rt.rect().center());
    rt.SetAnchor({0.5f, 0.5f});
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = size;
    rt.SetWorldPosition(centre);

    const Vector2 target = Utilities::AnchoredPositionFor(
        rt, Utilities::SwitchToRectTransform(*animateTo, *animationContainer));
    const Vector2 targetSize = animateTo->rect().size();

    ++flying_;
    // The six animations end on the same frame; the coin goes home once all of them have
    // applied their end values.
    auto unfinished = std::make_shared<int>(6);
    auto setup = [&](UIAnimation& a) {
        a.style = UIAnimation::Style::EaseOut;
        a.startDelay = startDelay;
        a.startOnFirstFrame = true;
        a.OnAnimationFinished = [this, unfinished](GameObject& c) {
            if (--*unfinished == 0) Land(c);
        };
        a.Play();
    };
    setup(UIAnimation::PositionX(rt, target.x, animationDuration));
    setup(UIAnimation::PositionY(rt, target.y, animationDuration));
    setup(UIAnimation::ScaleX(rt, 1, animationDuration));
    setup(UIAnimation::ScaleY(rt, 1, animationDuration));
    setup(UIAnimation::Width(rt, targetSize.x, animationDuration));
    setup(UIAnimation::Height(rt, targetSize.y, animationDuration));

    Invoke(
        [this] {
            if (GameController* gc = GameController::Instance()) SetCoinsText(gc->Coins());
        },
        startDelay + animationDuration);
}

void CoinController::Land(GameObject& coin) {
    // An inactive coin is passed over, so it does not lower flying_ or go back to the pool again.
    if (!coin.activeSelf()) return;
    --flying_;
    UIAnimation::DestroyAllAnimations(coin);
    coinPool.ReturnObjectToPool(coin);
}

}  // namespace brenvik
