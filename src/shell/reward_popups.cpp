#include "shell/reward_popups.h"

#include <algorithm>
#include <string>

#include "core/game_controller.h"
#include "platform/button.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "playfield/coin_controller.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/shell_ui.h"

namespace brenvik {

void CoinGrantedPopup::OnShowing(const CoinGrant& grant) {
    coinsRewarded = grant.amount;
    animateFromCoins = grant.coinsBefore;
    animateToCoins = grant.coinsAfter;
    if (coinsRewardedText) coinsRewardedText->text = "x " + std::to_string(coinsRewarded);
    if (coinMarker) coinMarker->gameObject().SetActive(true);
}

void CoinGrantedPopup::OnHiding() {
    Popup::OnHiding();
    if (!coinMarker) return;
    // The vector holds the same marker kFlyingCoins times, so all five coins start from one spot.
    // Without a coin controller the flight is skipped and the popup still closes.
    if (CoinController* coins = CoinController::Instance())
        coins->AnimateCoins(animateFromCoins, animateToCoins,
                            std::vector<RectTransform*>(kFlyingCoins, coinMarker));
    // Hidden only after AnimateCoins has been given the marker as its starting point; from then on
    // the flying coins stand in for it.
    coinMarker->gameObject().SetActive(false);
}

namespace {

template <class T>
T& WithOkButton(GameObject& layer, const std::string& id, const std::string& title, const std::string& message,
                Vector2 size, const std::string& caption) {
    ShellUi::PopupParts parts = ShellUi::MakePopupFrame(layer, id, size);
    ShellUi::MakeCardTitle(*parts.card, title);
    if (!message.empty()) ShellUi::MakeCardLine(*parts.card, "Message", message, size.y / 2 - 230, 42, 110);
    Button& ok = Ui::MakeButton(*parts.card, "OkButton", caption, {0.5f, 0}, {0, 110}, {380, 130}, kTheme.button.go, 52);
    auto& popup = parts.root->AddComponent<T>();
    popup.animContainer = &parts.card->transform();
    ok.onClick.AddListener([&popup] { popup.Cancel(); });
    parts.root->SetActive(false);
    return popup;
}

}  // namespace

CoinGrantedPopup& CoinGrantedPopup::Create(GameObject& layer, const std::string& id, const std::string& title,
                                           const std::string& message) {
    ShellUi::PopupParts parts = ShellUi::MakePopupFrame(layer, id, {820, 720});
    GameObject& card = *parts.card;
    ShellUi::MakeCardTitle(card, title);
    ShellUi::MakeCardLine(card, "Message", message, 140, 40, 90);
    GameObject& row = Ui::MakeRect(card, "Reward", {0.5f, 0.5f}, {0, 10}, {460, 140});
    GameObject& coin = CoinController::BuildCoin(row, 120, CoinController::Style{}.coinColor,
                                                 CoinController::Style{}.coinRimColor);
    coin.SetName("CoinMarker");
    coin.transform().SetAnchor({0, 0.5f});
    coin.transform().anchoredPosition = {90, 0};
    GameObject& amount = Ui::MakeRect(row, "Amount", {1, 0.5f}, {-140, 0}, {280, 130});
    Text& amountText = Ui::MakeText(amount, "Text", "x 0", 80, kTheme.card.title, TextAnchor::MiddleLeft);
    Button& ok = Ui::MakeButton(card, "OkButton", "COLLECT", {0.5f, 0}, {0, 120}, {420, 140}, kTheme.button.go, 52);

    CoinGrantedPopup* popup = nullptr;
    if (id == "DailyRewardPopup")
        popup = &parts.root->AddComponent<DailyRewardGrantedPopup>();
    else if (id == "oneTimeRewPopup")
        popup = &parts.root->AddComponent<oneTimeRewGrantedPopup>();
    else if (id == "reward_ad_granted")
        popup = &parts.root->AddComponent<RewardAdGrantedPopup>();
    else
        popup = &parts.root->AddComponent<CoinGrantedPopup>();
    popup->animContainer = &card.transform();
    popup->coinsRewardedText = &amountText;
    popup->coinMarker = &coin.transform();
    ok.onClick.AddListener([popup] { popup->OnClaimButtonClicked(); });
    parts.root->SetActive(false);
    return *popup;
}

void DailySpecialComplet::OnShowing(const NoPayload&) {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    const long long paid = 1LL * gc->Config().coinsMultiplier * gc->Config().dailyAndSpecialRewerdCoins;
    if (messageText)
        messageText->text = paid > 0 ? "Well done. " + std::to_string(paid) + " coins are in your purse."
                                     : "Well done.";
    if (CoinController* coins = CoinController::Instance()) {
        const int before = static_cast<int>(std::max<long long>(0, gc->Coins() - paid));
        coins->CountTo(before, gc->Coins(), kCountSeconds);
    }
}

void DailySpecialComplet::OnBackClicked() {
    if (GameController* gc = GameController::Instance(); gc && gc->coinCounter) gc->coinCounter->SetCoinsText(gc->Coins());
    Close({});
}

DailySpecialComplet& DailySpecialComplet::Create(GameObject& layer) {
    ShellUi::PopupParts parts = ShellUi::MakePopupFrame(layer, "dailyAndSpecialComplet", {820, 520});
    ShellUi::MakeCardTitle(*parts.card, "Puzzle solved!");
    Text& message = ShellUi::MakeCardLine(*parts.card, "Message", "Well done.", 20, 42, 120);
    Button& back = Ui::MakeButton(*parts.card, "OkButton", "OK", {0.5f, 0}, {0, 110}, {380, 130}, kTheme.button.go, 52);
    auto& popup = parts.root->AddComponent<DailySpecialComplet>();
    popup.messageText = &message;
    popup.animContainer = &parts.card->transform();
    back.onClick.AddListener([&popup] { popup.OnBackClicked(); });
    parts.root->SetActive(false);
    return popup;
}

NoticePopup& NoticePopup::Create(GameObject& layer, const std::string& id, const std::string& title,
                                 const std::string& message) {
    return WithOkButton<NoticePopup>(layer, id, title, message, {820, 560}, "OK");
}

}  // namespace brenvik
