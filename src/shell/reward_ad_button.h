#pragma once
// The game screen's offer of a rewarded ad: visible only while one is loaded; a tap shows it,
// and a reward watched to the end pays coinsToReward through the "reward_ad_granted" popup.
#include <map>
#include <string>

#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class RewardAdButton : public Component {
  public:
    // What one watched ad pays when the game parameters have not set "adCoins".
    int coinsToReward = 0;
    bool testMode = false;

    // A "RewardAdButton" with this component on parent, hidden.
    static RewardAdButton& Create(GameObject& parent);

    void OnClick();
    void OnRewardAdLoaded();
    void OnRewardAdClosed();
    void OnRewardAdGranted(const std::string& rewardId, double rewardAmount);

    // Follows the manager's rewarded ads (the button is hidden, so it cannot subscribe itself
    // when it starts).
    void Connect(class MobileAdsManager& ads, class ScreenManager& screens);

    void Update() override;

  private:
    // Offered (a rewarded ad is loaded); visible only while the game screen is current.
    void SetShown(bool shown);
    // "+N" for the amount paid now (nothing before it is known).
    void ShowAmount();
    // The top bar's captions move right of the button while it shows, so it covers none.
    void LayOutCaptions(bool besideButton);
    int shownAmount_ = -1;
    std::map<std::string, Vector2> captionHomes_;  // each caption's own centre x and width
    bool shown_ = false;
    bool onGameScreen_ = false;
    // The amount paid now: the server's "adCoins" once known, else the configured one.
    int Amount() const;
};

}  // namespace brenvik
