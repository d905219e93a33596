#pragma once
// The advertising settings (config/ads.json), read once.
//
//   {"adsEnabled": true, "consentSetting": 1, "showConsentPopup": true, "consentPopupId": "consent",
//    "retryLoadIfFailed": true, "retryWaitTime": 3,
//    "desktopSettings": {"bannerNetworkId": "House", "interstitialNetworkId": "House",
//                        "rewardNetworkId": "House"},
//    "house": {"showBannerOnStart": true, "bannerPosition": 3, "interstitialCloseAfter": 3,
//              "rewardSeconds": 5},
//    "pacing": {"noInterstitialInFirstLevels": 5, "onlyBetweenLevels": true,
//               "minSecondsBetweenInterstitials": -1}}
//
// Network ids: "None" (the kind is off) or one of the registered handlers ("House": house ads
// from the game's server). minSecondsBetweenInterstitials -1 follows the game parameter adFreq.
#include <string>

#include "core/game_views.h"
#include "platform/asset_paths.h"
#include "platform/json_reader.h"
#include "shell/ad_types.h"

namespace brenvik {

struct InterstitialPacing {
    int noInterstitialInFirstLevels = 5;   // levels a new player completes before the first one
    bool onlyBetweenLevels = true;         // never while a level is being played
    double minSecondsBetweenInterstitials = -1;  // -1: adFreq of the game parameters

    // Whether an interstitial may be tried now. completedLevels: levels the player has
    // completed; sinceLast: seconds since the last one was shown (a large value when none
    // was); adFreqSeconds: the game parameter, used when minSecondsBetweenInterstitials < 0.
    bool Allows(IAdManager::Moment moment, int completedLevels, double sinceLast, double adFreqSeconds) const {
        if (onlyBetweenLevels && moment != IAdManager::Moment::LevelStart) return false;
        if (completedLevels < noInterstitialInFirstLevels) return false;
        const double spacing = minSecondsBetweenInterstitials >= 0 ? minSecondsBetweenInterstitials : adFreqSeconds;
        return sinceLast >= spacing;
    }
};

struct HouseAdConfig {
    bool showBannerOnStart = true;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    double interstitialCloseAfter = 3;  // seconds before the close button appears
    double rewardSeconds = 5;           // a rewarded creative pays once shown this long
};

struct MobileAdsSettings {
    bool adsEnabled = false;
    ConsentSetting consentSetting = ConsentSetting::RequireOnlyInEEA;
    bool showConsentPopup = false;
    std::string consentPopupId;
    bool retryLoadIfFailed = true;
    double retryWaitTime = 3.0;
    std::string bannerNetworkId = "None";
    std::string interstitialNetworkId = "None";
    std::string rewardNetworkId = "None";
    HouseAdConfig house;
    InterstitialPacing pacing;

    static MobileAdsSettings FromJson(const Json& root);
    // config/ads.json from the asset folders; ads off (and a log line) when it is missing.
    static MobileAdsSettings Load(const AssetRoots& roots);
};

}  // namespace brenvik
