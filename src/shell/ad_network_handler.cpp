/*
 * Sits between the advertising manager and one network's own code. Calls from the manager pass a
 * gate on isInitialized, the kind's enabled flag and, for full-screen ads, its AdState before
 * reaching a Do* operation. The network answers through the Notify* methods, which move the
 * interstitial and reward states from None through Loading, Loaded, Showing and Shown back to
 * None, and raise events. The gates only read those states, so a kind can load again only after a
 * report has returned it to None.
 */
#include "shell/ad_network_handler.h"

#include "platform/log.h"

namespace brenvik {

void AdNetworkHandler::LogInfo(const std::string& message) const {
    Log::Info("[" + LogTag() + "] " + message);
}

void AdNetworkHandler::LogError(const std::string& message) const {
    Log::Error("[" + LogTag() + "] " + message);
}

void AdNetworkHandler::Initialize() {
    // isInitialized is not set here, so until something sets it a second call runs DoInitialize
    // again.
    if (!isInitialized) DoInitialize();
}

bool AdNetworkHandler::LoadBannerAd() {
    // No ad state is consulted for banners: a repeated call reaches DoLoadBannerAd again, unlike
    // the two full-screen kinds.
    if (!isInitialized || !bannerAdsEnabled) return false;
    DoLoadBannerAd();
    return true;
}

void AdNetworkHandler::ShowBannerAd() {
    if (isInitialized && bannerAdsEnabled) DoShowBannerAd();
}

void AdNetworkHandler::HideBannerAd() {
    if (isInitialized && bannerAdsEnabled) DoHideBannerAd();
}

bool AdNetworkHandler::LoadInterstitialAd() {
    // True means only that a load was requested; the outcome comes later through the
    // notifications. Any state but None refuses, so a loading, ready or visible ad is not
    // requested twice.
    if (!isInitialized || !interstitialAdsEnabled || InterstitialAdState != AdState::None) return false;
    DoLoadInterstitialAd();
    return true;
}

bool AdNetworkHandler::ShowInterstitialAd() {
    if (!isInitialized || !interstitialAdsEnabled || FullScreen(RewardAdState)) return false;
    if (InterstitialAdState == AdState::Loaded) {
        DoShowInterstitialAd();
        return true;
    }
    // Showing with nothing loaded starts a load for a later attempt and still returns false. In
    // Loading, Showing or Shown nothing is started.
    if (InterstitialAdState == AdState::None) DoLoadInterstitialAd();
    return false;
}

bool AdNetworkHandler::LoadRewardAd() {
    if (!isInitialized || !rewardAdsEnabled || RewardAdState != AdState::None) return false;
    DoLoadRewardAd();
    return true;
}

bool AdNetworkHandler::ShowRewardAd() {
    // Mirror of ShowInterstitialAd: here the interstitial being Showing or Shown blocks the reward
    // ad.
    if (!isInitialized || !rewardAdsEnabled || FullScreen(InterstitialAdState)) return false;
    if (RewardAdState == AdState::Loaded) {
        DoShowRewardAd();
        return true;
    }
    if (RewardAdState == AdState::None) DoLoadRewardAd();
    return false;
}

void AdNetworkHandler::SetConsentStatus(ConsentType status) {
    if (status == consentStatus) return;
    // Stored even before initialisation, so DoInitialize can read it; the subclass hook runs only
    // for a changed status on an initialised handler.
    consentStatus = status;
    if (isInitialized) ConsentStatusUpdated();
}

void AdNetworkHandler::PreLoadBannerAd() {
    if (preLoadBannerAds) LoadBannerAd();
}
void AdNetworkHandler::PreLoadInterstitialAd() {
    if (preLoadInterstitialAds) LoadInterstitialAd();
}
void AdNetworkHandler::PreLoadRewardAd() {
    if (preLoadRewardAds) LoadRewardAd();
}

float AdNetworkHandler::GetBannerHeightInPixels() {
    return isInitialized ? DoGetBannerHeightInPixels() : 0.0f;
}

void AdNetworkHandler::NotifyBannerAdLoading() { OnBannerAdLoading.Invoke(); }
void AdNetworkHandler::NotifyBannerAdLoaded() { OnBannerAdLoaded.Invoke(); }
void AdNetworkHandler::NotifyBannerAdFailedToLoad(const std::string& error) {
    LogInfo("banner failed to load: " + error);
    OnBannerAdFailedToLoad.Invoke();
}
void AdNetworkHandler::NotifyBannerAdShown() { OnBannerAdShown.Invoke(); }
void AdNetworkHandler::NotifyBannerAdHidden() { OnBannerAdHidden.Invoke(); }

void AdNetworkHandler::NotifyInterstitialAdLoading() {
    // The state is written before the event in these reports, so a listener that calls Load or
    // Show is judged by the new state.
    InterstitialAdState = AdState::Loading;
    OnInterstitialAdLoading.Invoke();
}
void AdNetworkHandler::NotifyInterstitialAdLoaded() {
    InterstitialAdState = AdState::Loaded;
    OnInterstitialAdLoaded.Invoke();
}
void AdNetworkHandler::NotifyInterstitialAdFailedToLoad(const std::string& error) {
    // Back to None, which lets a listener of the failure event request another load at once. The
    // error text goes to the log only; the event carries none.
    InterstitialAdState = AdState::None;
    LogInfo("interstitial failed to load: " + error);
    OnInterstitialAdFailedToLoad.Invoke();
}
void AdNetworkHandler::NotifyInterstitialAdShowing() {
    InterstitialAdState = AdState::Showing;
    if (sendEvent) sendEvent("int", "1");
    OnInterstitialAdShowing.Invoke();
}
void AdNetworkHandler::NotifyInterstitialAdShown() {
    InterstitialAdState = AdState::Shown;
    OnInterstitialAdShown.Invoke();
}
void AdNetworkHandler::NotifyInterstitialAdClosed() {
    InterstitialAdState = AdState::None;
    OnInterstitialAdClosed.Invoke();
}

void AdNetworkHandler::NotifyRewardAdLoading() {
    RewardAdState = AdState::Loading;
    OnRewardAdLoading.Invoke();
}
void AdNetworkHandler::NotifyRewardAdLoaded() {
    RewardAdState = AdState::Loaded;
    OnRewardAdLoaded.Invoke();
}
void AdNetworkHandler::NotifyRewardAdFailedToLoad(const std::string& error) {
    RewardAdState = AdState::None;
    LogInfo("rewarded video failed to load: " + error);
    OnRewardAdFailedToLoad.Invoke();
}
void AdNetworkHandler::NotifyRewardAdShowing() {
    RewardAdState = AdState::Showing;
    if (sendEvent) sendEvent("rew", "0");
    OnRewardAdShowing.Invoke();
}
void AdNetworkHandler::NotifyRewardAdShown() {
    RewardAdState = AdState::Shown;
    OnRewardAdShown.Invoke();
}
void AdNetworkHandler::NotifyRewardAdClosed() {
    // Only a visible ad is reset. If the state is already Loading or Loaded when the close
    // arrives, it is kept, and so is that newer load.
    if (FullScreen(RewardAdState)) RewardAdState = AdState::None;
    OnRewardAdClosed.Invoke();
}
void AdNetworkHandler::NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount) {
    // The grant leaves RewardAdState alone, so it may come before or after the close. Listeners
    // run before the analytics call.
    OnRewardAdGranted.Invoke(rewardId, rewardAmount);
    if (sendEvent) sendEvent("rew", "1");
}

}  // namespace brenvik
