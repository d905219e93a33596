#include "shell/reward_ad_button.h"

#include <algorithm>
#include <string>

#include "core/game_controller.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/mobile_ads_manager.h"
#include "shell/popup_manager.h"
#include "shell/screen.h"
#include "shell/screen_manager.h"
#include "shell/shell_registry.h"
#include "shell/shell_ui.h"

namespace brenvik {
namespace {

// Its place in the top bar: right of the back button (which ends at 160).
constexpr float kLeft = 176, kWidth = 180, kGap = 16;

// In the top bar, between the back button and the level's caption; it belongs to the game
// screen, so it shows only there.
const bool kRegistered = ShellRegistry::AddScreenPart({"game", 50, [](Screen&, ShellLayers& layers) {
                                                           RewardAdButton::Create(*layers.topBar);
                                                       }});

}  // namespace

RewardAdButton& RewardAdButton::Create(GameObject& parent) {
    Button& button = Ui::MakeButton(parent, "RewardAdButton", "", {0, 1}, {kLeft + kWidth / 2, -75}, {kWidth, 84},
                                    kTheme.button.offer, 40);
    // A white play sign on the left, the coins it pays on the right.
    ShellUi::MakePlayIcon(button.gameObject(), "Icon", {0, 0.5f}, {36, 0}, 52, Color::White());
    if (auto* arrow = button.gameObject().Find("Icon/Disc/Arrow")) arrow->GetComponent<Image>()->color = kTheme.button.offer;
    if (GameObject* label = button.gameObject().Find("Label")) {
        label->transform().anchoredPosition = {26, 0};
        label->transform().sizeDelta = {-52, 0};
    }
    auto& offer = button.gameObject().AddComponent<RewardAdButton>();
    offer.coinsToReward = GameController::amounts().coinsToReward;
    button.onClick.AddListener([&offer] { offer.OnClick(); });
    button.gameObject().SetActive(false);
    return offer;
}

void RewardAdButton::Connect(MobileAdsManager& ads, ScreenManager& screens) {
    // The listeners sit in the events of other objects and may be called after this button is
    // gone, so each tests the handle before it touches this.
    ObjectHandle self = gameObject().handle();
    ads.OnRewardAdLoaded.AddListener([this, self] {
        if (self) OnRewardAdLoaded();
    });
    screens.OnSwitchingScreens.AddListener([this, self](const std::string&, const std::string& to) {
        if (!self) return;
        onGameScreen_ = to == "game";
        // Passes the stored offer back in: the offer itself is unchanged, only the screen half of
        // the condition is new.
        SetShown(shown_);
    });
    onGameScreen_ = screens.CurrentScreenId() == "game";
    gameObject().SetAsLastSibling();  // over the top bar's panel
    // Catches up with an ad that was loaded before the listener was added, for which no event
    // would come.
    SetShown(testMode || ads.RewardAdState() == AdState::Loaded);
}

void RewardAdButton::SetShown(bool shown) {
    shown_ = shown;
    const bool visible = shown && onGameScreen_;
    gameObject().SetActive(visible);
    if (visible) ShowAmount();
    LayOutCaptions(visible);
}

void RewardAdButton::Update() {
    if (Amount() != shownAmount_) ShowAmount();  // the server's parameters came later
}

void RewardAdButton::ShowAmount() {
    shownAmount_ = Amount();
    GameObject* label = gameObject().Find("Label");
    Text* text = label ? label->GetComponent<Text>() : nullptr;
    if (text) text->text = shownAmount_ > 0 ? "+" + std::to_string(shownAmount_) : std::string();
}

void RewardAdButton::LayOutCaptions(bool besideButton) {
    GameObject* parent = gameObject().parent();
    GameObject* bar = parent ? parent->Find("TopBar") : nullptr;
    if (!bar) return;
    // The captions are centred a little left of the bar's middle; beside the button they take
    // what is left of that span to its right, and fit their text into it.
    const float half = bar->transform().rect().width / 2;
    const float buttonRight = -half + kLeft + kWidth + kGap;
    for (const char* name : {"PackCaption", "CategoryCaption", "LevelCaption"}) {
        GameObject* caption = bar->Find(name);
        if (!caption) continue;
        RectTransform& rt = caption->transform();
        auto [home, done] = captionHomes_.try_emplace(name, Vector2{rt.anchoredPosition.x, rt.sizeDelta.x});
        (void)done;
        const float centre = home->second.x, width = home->second.y;
        const float left = besideButton ? std::max(centre - width / 2, buttonRight) : centre - width / 2;
        const float right = centre + width / 2;
        rt.anchoredPosition.x = (left + right) / 2;
        rt.sizeDelta.x = std::max(0.f, right - left);
    }
}

int RewardAdButton::Amount() const {
    return GameController::amounts().coinsToReward > 0 ? GameController::amounts().coinsToReward : coinsToReward;
}

void RewardAdButton::OnRewardAdLoaded() { SetShown(true); }

void RewardAdButton::OnRewardAdClosed() { SetShown(false); }

void RewardAdButton::OnClick() {
    if (testMode) {
        OnRewardAdGranted("", 0);
        return;
    }
    MobileAdsManager* ads = MobileAdsManager::Instance();
    // The ad may have gone since the button was shown; the tap then only withdraws the offer.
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
    const int before = gc->Coins();
    gc->GrantReward(amount);
    const int after = gc->Coins();
    if (PopupManager* pm = PopupManager::Instance()) pm->Show(kRewardAdGrantedPopup, {amount, before, after});
}

}  // namespace brenvik
