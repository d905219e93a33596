#pragma once
// The one place the game talks to about advertisements: it reads the settings, decides whether
// the player's consent is needed (asking the ad server whether the device is in the EEA),
// creates one handler per network in use, keeps each kind loaded with retries after failures,
// relays the handlers' events and one-shot callbacks, and paces interstitials.
//
// Start-up: creation loads the stored consent; Start runs the EEA check when it matters, then
// initialises ads (which waits for consent when it is needed and missing: the consent popup's
// buttons call SetConsentStatus). Everything runs on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/game_views.h"
#include "core/saveable.h"
#include "platform/web_requests.h"
#include "platform/singleton_component.h"
#include "shell/ad_network_handler.h"
#include "shell/mobile_ads_settings.h"

namespace brenvik {

class MobileAdsManager : public SingletonComponent<MobileAdsManager>, public ISaveable, public IAdManager {
public:
    using HandlerFactory = std::function<std::unique_ptr<AdNetworkHandler>(MobileAdsManager&)>;
    // Network ids and their handlers; a file adds its handler at static initialisation.
    static bool RegisterNetwork(const std::string& networkId, HandlerFactory factory);

    // ---- Configuration, set before the object becomes active ----
    MobileAdsSettings settings;
    bool retryLoadIfFailed = true;
    float retryWaitTime = 3.0f;
    bool showConsentPopup = false;
    std::string consentPopupId;
    IPopupOpener* popupManager = nullptr;
    // The consent-configuration endpoint's host (".../getconfig/pubvendors" is appended).
    std::string consentHost;
    // Sends the EEA check's GET; the request runner's Get unless a test puts its own.
    std::function<void(const std::string& url, RequestCallback done)> getRequest;
    // Where the house ads come from (the game server's root URL); empty: no house ads.
    std::string adServer;
    // Analytics ("int", "rew"); without it events go nowhere.
    std::function<void(const std::string&, const std::string&)> eventSink;

    // ---- State ----
    bool isInstanceInitialized = false;
    bool isAdsInitialized = false;
    UserLocation userLocation = UserLocation::Unknown;
    ConsentType ConsentStatus = ConsentType::Unknown;
    std::map<std::string, std::unique_ptr<AdNetworkHandler>> networkHandlers;
    AdEvent onInterstitialAdClosedCallback;
    AdEvent onRewardAdClosedCallback;
    RewardAdGrantedEvent onRewardGrantedCallback;

    Event<> OnInitialized;
    Event<> OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown, OnBannerAdHidden;
    Event<> OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad,
        OnInterstitialAdShowing, OnInterstitialAdShown, OnInterstitialAdClosed;
    Event<> OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing,
        OnRewardAdShown, OnRewardAdClosed;
    Event<const std::string&, double> OnRewardAdGranted;

    bool IsInitialized() const { return isInstanceInitialized && isAdsInitialized; }
    bool AreAdsEnabled() const { return settings.adsEnabled; }
    bool AreBannerAdsEnabled() const { return AreAdsEnabled() && settings.bannerNetworkId != "None"; }
    bool AreInterstitialAdsEnabled() const { return AreAdsEnabled() && settings.interstitialNetworkId != "None"; }
    bool AreRewardAdsEnabled() const { return AreAdsEnabled() && settings.rewardNetworkId != "None"; }

    AdNetworkHandler* BannerAdHandler() const { return HandlerFor(settings.bannerNetworkId); }
    AdNetworkHandler* InterstitialAdHandler() const { return HandlerFor(settings.interstitialNetworkId); }
    AdNetworkHandler* RewardAdHandler() const { return HandlerFor(settings.rewardNetworkId); }
    AdState BannerAdState() const;
    AdState InterstitialAdState() const;
    AdState RewardAdState() const;

    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void LoadInterstitialAd();
    void LoadRewardAd();
    bool ShowInterstitialAd(AdEvent onFinished);
    // IAdManager: the game controller's attempts, paced (see InterstitialPacing).
    bool ShowInterstitialAd(Moment moment) override;
    bool ShowRewardAd(AdEvent onClosedCallback, RewardAdGrantedEvent onRewardGrantedCallback);
    bool ShowRewardAd() { return ShowRewardAd(nullptr, nullptr); }
    // 1: personalised, 0: non-personalised; other values are ignored.
    void SetConsentStatus(int status);
    void SetConsentStatus(ConsentType status);
    float GetBannerHeightInPixels() const;
    BannerPosition GetBannerPosition() const;

    // True when consent must be given before ads load.
    bool RequireUserConsent() const;


    // ISaveable
    std::string SaveId() const override { return "mobile_ads_manager"; }
    Json Save() override;

    void Start() override;

protected:
    void OnAwake() override;
    void OnDestroyed() override;

private:
    AdNetworkHandler* HandlerFor(const std::string& networkId) const;
    void CheckUserLocation();
    void InitializeAds();
    void CreateHandlers();
    void Relay(AdNetworkHandler& handler, bool banner, bool interstitial, bool reward);
    void ScheduleRetry(TaskId& routine, std::function<AdState()> state, std::function<void()> load);
    bool PacingAllows(Moment moment) const;
    void LogLine(const std::string& message) const;

    TaskId bannerRetryRoutine = 0, interstitialRetryRoutine = 0, rewardRetryRoutine = 0;
    bool registered_ = false;
    bool locationCheckRunning_ = false;
    double lastInterstitialAt_ = -1e9;
};

}  // namespace brenvik
