#pragma once
// One advertising network behind the advertising manager: the three ad kinds (banner,
// interstitial, rewarded video), each with its state, and the events the manager relays.
//
// The base holds the gates (a kind acts only when the handler is initialised and serves that
// kind; a full-screen ad of one kind never starts while the other is on screen) and the
// notifications through which a network reports, which set the state and raise the event of
// the same name. A network's own work lives in the Do* operations of a subclass. Every
// notification runs on the main thread (reports from other threads go through
// InvokeOnMainThread first).
#include <string>

#include "platform/event.h"
#include "shell/ad_types.h"

namespace brenvik {

class AdNetworkHandler {
public:
    virtual ~AdNetworkHandler() = default;

    bool isInitialized = false;
    bool bannerAdsEnabled = false, interstitialAdsEnabled = false, rewardAdsEnabled = false;
    bool preLoadBannerAds = true, preLoadInterstitialAds = true, preLoadRewardAds = true;
    ConsentType consentStatus = ConsentType::Unknown;
    AdState BannerAdState = AdState::None;
    AdState InterstitialAdState = AdState::None;
    AdState RewardAdState = AdState::None;

    Event<> OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown, OnBannerAdHidden;
    Event<> OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad,
        OnInterstitialAdShowing, OnInterstitialAdShown, OnInterstitialAdClosed;
    Event<> OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing,
        OnRewardAdShown, OnRewardAdClosed;
    Event<const std::string&, double> OnRewardAdGranted;
    // Analytics of the notifications ("int", "rew"); set by the manager.
    std::function<void(const std::string& name, const std::string& value)> sendEvent;

    void Initialize();
    bool LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    bool LoadInterstitialAd();
    bool ShowInterstitialAd();
    bool LoadRewardAd();
    bool ShowRewardAd();
    void SetConsentStatus(ConsentType status);
    void PreLoadBannerAd();
    void PreLoadInterstitialAd();
    void PreLoadRewardAd();
    float GetBannerHeightInPixels();
    BannerPosition GetBannerPosition() { return DoGetBannerPosition(); }

    // Reports of the network.
    void NotifyBannerAdLoading();
    void NotifyBannerAdLoaded();
    void NotifyBannerAdFailedToLoad(const std::string& error);
    void NotifyBannerAdShown();
    void NotifyBannerAdHidden();
    void NotifyInterstitialAdLoading();
    void NotifyInterstitialAdLoaded();
    void NotifyInterstitialAdFailedToLoad(const std::string& error);
    void NotifyInterstitialAdShowing();
    void NotifyInterstitialAdShown();
    void NotifyInterstitialAdClosed();
    void NotifyRewardAdLoading();
    void NotifyRewardAdLoaded();
    void NotifyRewardAdFailedToLoad(const std::string& error);
    void NotifyRewardAdShowing();
    void NotifyRewardAdShown();
    void NotifyRewardAdClosed();
    void NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount);

    virtual std::string LogTag() const = 0;

protected:
    virtual void DoInitialize() = 0;
    virtual void DoLoadBannerAd() = 0;
    virtual void DoShowBannerAd() = 0;
    virtual void DoHideBannerAd() = 0;
    virtual void DoLoadInterstitialAd() = 0;
    virtual void DoShowInterstitialAd() = 0;
    virtual void DoLoadRewardAd() = 0;
    virtual void DoShowRewardAd() = 0;
    virtual void ConsentStatusUpdated() {}
    virtual float DoGetBannerHeightInPixels() = 0;
    virtual BannerPosition DoGetBannerPosition() = 0;

    // "[tag] message" log lines.
    void LogInfo(const std::string& message) const;
    void LogError(const std::string& message) const;

private:
    static bool FullScreen(AdState s) { return s == AdState::Showing || s == AdState::Shown; }
};

}  // namespace brenvik
