#include "shell/reward_ad_button.h"

#include "core/game_controller.h"
#include "platform/button.h"
#include "platform/rect_transform.h"
#include "playfield/ui_factory.h"
#include "shell/mobile_ads_manager.h"
#include "shell/popup_manager.h"
#include "shell/screen.h"
#include "shell/screen_manager.h"
#include "shell/shell_registry.h"
#include "shell/shell_ui.h"

namespace brenvik {
namespace {

constexpr Color kOffer{0.74f, 0.42f, 0.08f, 1};

// In the top bar, between the back button and the level's caption; it belongs to the game
// screen, so it shows only there.
const bool kRegistered = ShellRegistry::AddScreenPart({"game", 50, [](Screen&, ShellLayers& layers) {
                                                           RewardAdButton::Create(*layers.topBar);
                                                       }});

}  // namespace

RewardAdButton& RewardAdButton::Create(GameObject& parent) {
    Button& button =
        Ui::MakeButton(parent, "RewardAdButton", "COINS", {0, 1}, {262, -75}, {176, 84}, kOffer, 30);
    ShellUi::MakePlayIcon(button.gameObject(), "Icon", {0, 0.5f}, {30, 0}, 38, Color{0.62f, 0.36f, 0.08f, 1});
    if (GameObject* label = button.gameObject().Find("Label")) label->transform().anchoredPosition = {20, 0};
    auto& offer = button.gameObject().AddComponent<RewardAdButton>();
    offer.coinsToReward = GameController::coinsToReward;
    button.onClick.AddListener([&offer] { offer.OnClick(); });
    button.gameObject().SetActive(false);
    return offer;
}

void RewardAdButton::Connect(MobileAdsManager& ads, ScreenManager& screens) {
    ObjectHandle self = gameObject().handle();
    ads.OnRewardAdLoaded.AddListener([this, self] {
        if (self) OnRewardAdLoaded();
    });
    screens.OnSwitchingScreens.AddListener([this, self](const std::string&, const std::string& to) {
        if (!self) return;
        onGameScreen_ = to == "game";
        SetShown(shown_);
    });
    onGameScreen_ = screens.CurrentScreenId() == "game";
    gameObject().SetAsLastSibling();  // over the top bar's panel
    SetShown(testMode || ads.RewardAdState() == AdState::Loaded);
}

void RewardAdButton::SetShown(bool shown) {
    shown_ = shown;
    gameObject().SetActive(shown && onGameScreen_);
}

int RewardAdButton::Amount() const {
    return GameController::coinsToReward > 0 ? GameController::coinsToReward : coinsToReward;
}

void RewardAdButton::OnRewardAdLoaded() { SetShown(true); }

void RewardAdButton::OnRewardAdClosed() { SetShown(false); }

void RewardAdButton::OnClick() {
    if (testMode) {
        OnRewardAdGranted("", 0);
        return;
    }
    MobileAdsManager* ads = MobileAdsManager::Instance();
    if (!ads || ads->RewardAdState() != AdState::Loaded) {
        SetShown(false);
        return;
    }
    ObjectHandle self = gameObject().handle();
    ads->ShowRewardAd(
        [this, self] {
            if (self) OnRewardAdClosed();
        },
        [this, self](const std::string& id, double amount) {
            if (self) OnRewardAdGranted(id, amount);
        });
}

void RewardAdButton::OnRewardAdGranted(const std::string&, double) {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    const int amount = Amount();
    const int before = gc->Coins;
    gc->GrantReward(amount);
    const int after = gc->Coins;
    if (PopupManager* pm = PopupManager::Instance()) pm->Show("reward_ad_granted", PopupValues{amount, before, after}, {});
}

}  // namespace brenvik
