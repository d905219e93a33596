#pragma once
// The popups that announce coins given outside a level and, when dismissed, fly five coins
// into the coin counter: the daily bonus ("DailyRewardPopup"), the one-time welcome reward
// ("oneTimeRewPopup") and the reward for a watched video ("reward_ad_granted"). They open
// with a CoinGrant; the caller has already added the coins.
//
// DailySpecialComplet ("dailyAndSpecialComplet") closes a daily puzzle or special level.
#include <string>

#include "playfield/popup.h"

namespace brenvik {

class RectTransform;
class Text;

class CoinGrantedPopup : public PopupOf<CoinGrant, PopupClosed> {
  public:
    static constexpr int kFlyingCoins = 5;

    Text* coinsRewardedText = nullptr;
    RectTransform* coinMarker = nullptr;
    int coinsRewarded = 0;
    int animateFromCoins = 0;
    int animateToCoins = 0;

    void OnClaimButtonClicked() { Close({}); }

    // A card with the title, "x N" next to a coin, and an "OkButton".
    static CoinGrantedPopup& Create(GameObject& layer, const std::string& id, const std::string& title,
                                    const std::string& message);

  protected:
    void OnShowing(const CoinGrant& grant) override;
    void OnHiding() override;
};

// The three classes of the coin popups differ only in their texts.
class DailyRewardGrantedPopup : public CoinGrantedPopup {};
class oneTimeRewGrantedPopup : public CoinGrantedPopup {};
class RewardAdGrantedPopup : public CoinGrantedPopup {};

class DailySpecialComplet : public PopupOf<NoPayload, PopupClosed> {
  public:
    // The coin counter counts up to the new total over this while the card opens.
    static constexpr float kCountSeconds = 0.8f;
    Text* messageText = nullptr;

    // Names the coins the puzzle paid (already added to the purse) and counts the counter up.
    void OnShowing(const NoPayload&) override;
    void OnBackClicked();
    static DailySpecialComplet& Create(GameObject& layer);
};

// A short message with an "OkButton" ("not_enough_coins" and the like); closes cancelled.
class NoticePopup : public PopupOf<NoPayload, PopupClosed> {
  public:
    static NoticePopup& Create(GameObject& layer, const std::string& id, const std::string& title,
                               const std::string& message);
};

}  // namespace brenvik
