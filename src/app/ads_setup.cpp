/*
 * Puts advertising into the game scene and reports its state to the script driver. AddAds loads
 * the settings, turns ads off where they cannot work, and fills in the manager before it becomes
 * active. It then links the manager to the banner room, the reward button and the game controller.
 * RegisterAdsCommands shares no variables with it: its writer finds the manager and the ad view
 * through their Instance calls each time the state is written.
 */
#include "app/ads_setup.h"

#include "app/script_driver.h"
#include "core/game_controller.h"
#include "online/web_url.h"
#include "platform/asset_paths.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "shell/banner_room.h"
#include "shell/house_ad_view.h"
#include "shell/mobile_ads_manager.h"
#include "shell/popup_manager.h"
#include "shell/reward_ad_button.h"
#include "shell/screen_manager.h"
#include "shell/shell_scene.h"

namespace brenvik {
namespace {

// The game server's root: the API base without its "api/".
std::string ServerRoot() {
    // "x/api/" becomes "x/", keeping the slash. A base without that ending, including an empty
    // one, is returned unchanged. The size check comes first because the subtraction would wrap
    // around for a shorter text.
    std::string root = WebUrl::common;
    const std::string api = "api/";
    if (root.size() >= api.size() && root.compare(root.size() - api.size(), api.size(), api) == 0)
        root.resize(root.size() - api.size());
    return root;
}

}  // namespace

MobileAdsManager& AddAds(ShellObjects& shell, GameController& gc) {
    Scene& scene = shell.layers.canvas->scene();
    HouseAdView::Create(*shell.layers.canvas);

    MobileAdsSettings settings = MobileAdsSettings::Load(AssetPaths::Roots());
#ifdef __EMSCRIPTEN__
    // The browser build leaves ads to the page that embeds it.
    settings.adsEnabled = false;
#endif
    // Ads that are already off skip this, so the log line appears only when the missing server is
    // the reason.
    if (settings.adsEnabled && !WebUrl::Configured()) {
        Log::Info("[MobileAdsManager] no game server (offline): ads are off");
        settings.adsEnabled = false;
    }
    GameObject& obj = scene.CreateObject("MobileAdsManager");
    // The object stays inactive until the settings, the popup manager and the server address are
    // set, so the manager does not become active half filled in.
    obj.SetActive(false);
    auto& ads = obj.AddComponent<MobileAdsManager>();
    ads.settings = settings;
    ads.popupManager = shell.popupManager;
    // Consent requests and ads go to the same server root.
    ads.consentHost = ads.adServer = ServerRoot();
    obj.SetActive(true);

    obj.AddComponent<BannerRoom>().Connect(ads, *shell.screenManager);
    // A scene without a reward button is accepted, and the rest is still connected.
    if (auto* button = scene.FindObjectOfType<RewardAdButton>(true)) button->Connect(ads, *shell.screenManager);
    gc.adManager = &ads;
    return ads;
}

void RegisterAdsCommands(ScriptDriver& driver) {
    // The lambda captures nothing, so it may be registered before AddAds has run. As long as there
    // is no manager, the state simply has no "ads" key.
    driver.AddStateWriter([](Json& state) {
        MobileAdsManager* ads = MobileAdsManager::Instance();
        if (!ads) return;
        Json out = Json::object();
        out["consent"] = Name(ads->ConsentStatus);
        out["location"] = Name(ads->userLocation);
        // The view is looked up separately and may be missing while the manager exists. Then the
        // banner counts as not shown, and overlay and countdown are null.
        HouseAdView* view = HouseAdView::Instance();
        out["banner"] = {{"state", Name(ads->BannerAdState())},
                         {"height", ads->GetBannerHeightInPixels()},
                         {"shown", view && view->BannerShown()}};
        out["interstitial"] = {{"state", Name(ads->InterstitialAdState())}};
        out["reward"] = {{"state", Name(ads->RewardAdState())}};
        const HouseAdView::Overlay overlay = view ? view->overlay() : HouseAdView::Overlay::None;
        out["overlay"] = overlay == HouseAdView::Overlay::Interstitial ? Json("interstitial")
                         : overlay == HouseAdView::Overlay::Reward     ? Json("reward")
                                                                       : Json(nullptr);
        auto left = view ? view->countdown() : std::nullopt;
        // Null means that no countdown is running, which keeps it apart from a countdown that has
        // reached 0.
        out["countdown"] = left ? Json(*left) : Json(nullptr);
        state["ads"] = out;
    });
}

}  // namespace brenvik
