/*
 * Builds the ad settings from config/ads.json. Load reads and parses the asset and hands an object
 * root to FromJson, which starts from the struct's defaults and overwrites them with what the JSON
 * supplies. Enum numbers out of range keep the default and several durations are clamped. When the
 * file can't be read, doesn't parse or isn't an object, the untouched defaults are returned, and
 * those have ads off.
 */
#include "shell/mobile_ads_settings.h"

#include <algorithm>

#include "platform/log.h"

namespace brenvik {
namespace {

// max is the highest number accepted, so it has to follow the enum when enumerators are added.
// With max 2, a 2 is cast to E, while 3 or -1 gives fallback.
template <class E>
E EnumIn(const Json& node, std::string_view key, int max, E fallback) {
    if (!node.contains(key)) return fallback;
    long long v = JsonReader::Int(node, key);
    return v >= 0 && v <= max ? static_cast<E>(v) : fallback;
}

std::string NetworkId(const Json& node, std::string_view key) {
    std::string id = JsonReader::Str(node, key);
    return id.empty() ? "None" : id;
}

}  // namespace

MobileAdsSettings MobileAdsSettings::FromJson(const Json& root) {
    MobileAdsSettings s;
    s.adsEnabled = JsonReader::Bool(root, "adsEnabled");
    s.consentSetting = EnumIn(root, "consentSetting", 2, s.consentSetting);
    s.showConsentPopup = JsonReader::Bool(root, "showConsentPopup");
    s.consentPopupId = JsonReader::Str(root, "consentPopupId");
    if (root.contains("retryLoadIfFailed")) s.retryLoadIfFailed = JsonReader::Bool(root, "retryLoadIfFailed");
    // The lower bound keeps a retry from following at once: 0 becomes 0.1, and 7200 becomes 3600.
    if (root.contains("retryWaitTime"))
        s.retryWaitTime = std::clamp(JsonReader::Num(root, "retryWaitTime"), 0.1, 3600.0);

    const Json& platform = JsonReader::Obj(root, "desktopSettings");
    s.bannerNetworkId = NetworkId(platform, "bannerNetworkId");
    s.interstitialNetworkId = NetworkId(platform, "interstitialNetworkId");
    s.rewardNetworkId = NetworkId(platform, "rewardNetworkId");

    const Json& house = JsonReader::Obj(root, "house");
    if (house.contains("showBannerOnStart")) s.house.showBannerOnStart = JsonReader::Bool(house, "showBannerOnStart");
    s.house.bannerPosition = EnumIn(house, "bannerPosition", 5, s.house.bannerPosition);
    if (house.contains("interstitialCloseAfter"))
        s.house.interstitialCloseAfter = std::clamp(JsonReader::Num(house, "interstitialCloseAfter"), 0.0, 30.0);
    if (house.contains("rewardSeconds"))
        s.house.rewardSeconds = std::clamp(JsonReader::Num(house, "rewardSeconds"), 0.5, 60.0);

    const Json& pacing = JsonReader::Obj(root, "pacing");
    // Clamped as long long before the cast, so a huge number can't be cut to a wrong int: 5000000
    // gives 1000000, -4 gives 0.
    if (pacing.contains("noInterstitialInFirstLevels"))
        s.pacing.noInterstitialInFirstLevels =
            static_cast<int>(std::clamp<long long>(JsonReader::Int(pacing, "noInterstitialInFirstLevels"), 0, 1000000));
    if (pacing.contains("onlyBetweenLevels")) s.pacing.onlyBetweenLevels = JsonReader::Bool(pacing, "onlyBetweenLevels");
    // Left unclamped because the sign matters: InterstitialPacing::Allows takes a value below 0 as
    // "use adFreqSeconds".
    if (pacing.contains("minSecondsBetweenInterstitials"))
        s.pacing.minSecondsBetweenInterstitials = JsonReader::Num(pacing, "minSecondsBetweenInterstitials");
    return s;
}

MobileAdsSettings MobileAdsSettings::Load(const AssetRoots& roots) {
    std::optional<std::string> text = ReadAsset(roots, "config/ads.json");
    std::string error;
    std::optional<Json> json = text ? JsonReader::Parse(*text, &error) : std::nullopt;
    if (!json || !json->is_object()) {
        Log::Info("[MobileAdsManager] config/ads.json: " + (text ? (error.empty() ? "not an object" : error) : std::string("not found")) +
                  "; ads are off");
        return {};
    }
    return FromJson(*json);
}

}  // namespace brenvik
