#include "shell/house_ad_network_handler.h"

#include "platform/app_paths.h"
#include "platform/engine.h"
#include "platform/json_reader.h"
#include "platform/log.h"
#include "platform/screen_picture.h"
#include "platform/url_opener.h"
#include "platform/web_requests.h"
#include "shell/mobile_ads_manager.h"

namespace brenvik {
namespace {

// Indexed by Kind's numeric value, so the names must stay in the order of that enum and cover each
// of its values.
const char* KindName(int kind) {
    static const char* names[] = {"banner", "interstitial", "reward"};
    return names[kind];
}

// Runs during static initialization. The factory reads the server address and the house settings
// from the manager only when it is called.
const bool kRegistered = MobileAdsManager::RegisterNetwork(
    HouseAdNetworkHandler::kNetworkId,
    [](MobileAdsManager& m) { return std::make_unique<HouseAdNetworkHandler>(m.adServer, m.settings.house); });

}  // namespace

HouseAdNetworkHandler::HouseAdNetworkHandler(std::string server, HouseAdConfig config)
    : server_(std::move(server)), config_(config) {
    // Request paths are appended without a leading slash, so "host" becomes "host/". An empty
    // address stays empty, because Fetch and Report take that to mean that there is no server.
    if (!server_.empty() && server_.back() != '/') server_ += '/';
}

// Callbacks test whether their weak pointer still locks, not the flag's value. The shared pointer
// goes with the members right after this body.
HouseAdNetworkHandler::~HouseAdNetworkHandler() { *alive_ = false; }

void HouseAdNetworkHandler::DoInitialize() {
    LogInfo("Initializing house ads, server: " + (server_.empty() ? std::string("none") : server_));
    // Set before the loads below, because Loaded shows a banner by itself only when this is true.
    isInitialized = true;
    // The view has to exist by now for taps to be heard, since this is the one place that hooks
    // onClicked.
    if (HouseAdView* view = HouseAdView::Instance())
        view->onClicked = [this, alive = std::weak_ptr<bool>(alive_)](const HouseCreative& c) {
            if (alive.lock()) OnClicked(c);
        };
    if (bannerAdsEnabled) {
        LogInfo("Banner ads enabled");
        // Set before the load starts, as Loaded reads it to decide whether the banner appears by
        // itself.
        showBannerAd = config_.showBannerOnStart;
        PreLoadBannerAd();
    }
    if (interstitialAdsEnabled) {
        LogInfo("Interstitial ads enabled");
        PreLoadInterstitialAd();
    }
    if (rewardAdsEnabled) {
        LogInfo("Reward ads enabled");
        PreLoadRewardAd();
    }
}

void HouseAdNetworkHandler::Fetch(Kind kind) {
    if (server_.empty()) {
        Failed(kind, "no ad server");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    const std::string server = server_;
    WebRequests::Instance().Get(
        server_ + "ads/creative?kind=" + KindName(static_cast<int>(kind)), {},
        [this, alive, server, kind](bool ok, const std::string& text) {
            if (!alive.lock()) return;
            if (!ok) return Failed(kind, text);
            std::optional<Json> json = JsonReader::Parse(text);
            if (!json || !json->is_object() || !JsonReader::Bool(*json, "res"))
                return Failed(kind, json && json->is_object() ? JsonReader::Str(*json, "response") : "not JSON");
            const Json& c = JsonReader::Obj(*json, "creative");
            HouseCreative creative;
            creative.id = JsonReader::Int(c, "id");
            creative.kind = KindName(static_cast<int>(kind));
            creative.caption = JsonReader::Str(c, "caption");
            creative.targetUrl = JsonReader::Str(c, "targetUrl");
            std::string picture = JsonReader::Str(c, "picture");
            // The picture path is the server's own; nothing else is fetched.
            if (creative.id <= 0 || picture.rfind("/ads/picture/", 0) != 0) return Failed(kind, "no creative");
            WebRequests::Instance().Get(
                server + picture.substr(1), {},
                [this, alive, kind, creative](bool okPicture, const std::string& bytes) mutable {
                    if (!alive.lock()) return;
                    if (!okPicture) return Failed(kind, bytes);
                    // Decoded once to know it can be, then kept as the server's bytes until it
                    // is shown (decoded again at the size shown). The check makes no copy at
                    // that size: it comes while another creative may be on the screen.
                    if (!PictureDecodes(bytes.data(), bytes.size()))
                        return Failed(kind, "the picture does not decode");
                    creative.picture = std::make_shared<const std::string>(bytes);
                    Loaded(kind, std::move(creative));
                });
        });
}

void HouseAdNetworkHandler::Loaded(Kind kind, HouseCreative creative) {
    switch (kind) {
        case Kind::Banner:
            banner_ = std::move(creative);
            // DoShowBannerAd shows only from Loaded, so the state must change before the call
            // below.
            BannerAdState = AdState::Loaded;
            NotifyBannerAdLoaded();
            if (showBannerAd && preLoadBannerAds && isInitialized && bannerAdsEnabled) DoShowBannerAd();
            break;
        case Kind::Interstitial:
            interstitial_ = std::move(creative);
            NotifyInterstitialAdLoaded();
            break;
        case Kind::Reward:
            reward_ = std::move(creative);
            NotifyRewardAdLoaded();
            break;
    }
}

void HouseAdNetworkHandler::Failed(Kind kind, const std::string& error) {
    switch (kind) {
        case Kind::Banner: {
            // Read before the state is reset, so that the hidden notification goes out only for a
            // banner that was on screen.
            const bool wasShown = BannerAdState == AdState::Shown;
            banner_ = {};
            if (wasShown) {
                if (HouseAdView* view = HouseAdView::Instance()) view->HideBanner();
                NotifyBannerAdHidden();
            }
            // DoLoadBannerAd accepts a load only from None. Resetting before the notification lets
            // a retry started from it go through.
            BannerAdState = AdState::None;
            NotifyBannerAdFailedToLoad(error);
            break;
        }
        case Kind::Interstitial: NotifyInterstitialAdFailedToLoad(error); break;
        case Kind::Reward: NotifyRewardAdFailedToLoad(error); break;
    }
}

void HouseAdNetworkHandler::Report(const HouseCreative& creative, const char* event) {
    // Ids from the server start at 1 here, as Fetch refuses anything lower, so 0 marks an empty
    // creative with nothing to report.
    if (server_.empty() || creative.id <= 0) return;
    // The reply handler captures a copy of the tag and not the handler, so it needs no alive_
    // test. A failed report is logged and not sent again.
    WebRequests::Instance().Post(server_ + "ads/event",
                                 {{"creative", std::to_string(creative.id)}, {"event", event}, {"d", AppPaths::DeviceUniqueIdentifier()}},
                                 [tag = LogTag()](bool ok, const std::string& text) {
                                     if (!ok) Log::Info("[" + tag + "] the ad event was not recorded: " + text);
                                 });
}

void HouseAdNetworkHandler::OnClicked(const HouseCreative& creative) {
    if (creative.id <= 0) return;
    Report(creative, "click");
    if (!creative.targetUrl.empty()) UrlOpener::Open(creative.targetUrl);
}

void HouseAdNetworkHandler::DoLoadBannerAd() {
    // A banner that is loading, loaded or shown is kept, and the call ends without a notification.
    if (BannerAdState != AdState::None) return;
    // Set before Fetch, because without a server Fetch fails at once and puts the state back to
    // None. Setting it afterwards would leave the banner stuck in Loading.
    BannerAdState = AdState::Loading;
    NotifyBannerAdLoading();
    Fetch(Kind::Banner);
}

void HouseAdNetworkHandler::DoShowBannerAd() {
    // The wish is remembered in every state. If the banner is still loading, the call only logs,
    // and Loaded shows it on arrival when preloading is on.
    showBannerAd = true;
    if (BannerAdState == AdState::Loaded) {
        if (HouseAdView* view = HouseAdView::Instance()) view->ShowBanner(banner_, config_.bannerPosition);
        BannerAdState = AdState::Shown;
        NotifyBannerAdShown();
        Report(banner_, "impression");
    } else if (BannerAdState == AdState::None) {
        DoLoadBannerAd();
    } else {
        LogInfo(std::string("DoShowBannerAd: Nothing will happen because BannerAdState is: ") + Name(BannerAdState));
    }
}

void HouseAdNetworkHandler::DoHideBannerAd() {
    showBannerAd = false;
    if (BannerAdState == AdState::Shown) {
        if (HouseAdView* view = HouseAdView::Instance()) view->HideBanner();
        // The creative is kept, so the next show needs no request, though it counts as a new
        // impression.
        BannerAdState = AdState::Loaded;
        NotifyBannerAdHidden();
    } else {
        LogInfo(std::string("DoHideBannerAd: Nothing will happen because BannerAdState is: ") + Name(BannerAdState));
    }
}

void HouseAdNetworkHandler::DoLoadInterstitialAd() {
    NotifyInterstitialAdLoading();
    Fetch(Kind::Interstitial);
}

void HouseAdNetworkHandler::DoShowInterstitialAd() {
    HouseAdView* view = HouseAdView::Instance();
    // Sent even when there is no view, so that each showing notification is followed by a closed
    // one.
    NotifyInterstitialAdShowing();
    if (!view) {
        NotifyInterstitialAdClosed();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The view keeps its own copy of the creative, so the load started on closing can replace
    // interstitial_ freely.
    view->ShowFullScreen(HouseAdView::Overlay::Interstitial, interstitial_, config_.interstitialCloseAfter,
                         [this, alive](bool) {
                             if (!alive.lock()) return;
                             NotifyInterstitialAdClosed();
                             if (preLoadInterstitialAds) LoadInterstitialAd();
                         });
    NotifyInterstitialAdShown();
    Report(interstitial_, "impression");
}

void HouseAdNetworkHandler::DoLoadRewardAd() {
    NotifyRewardAdLoading();
    Fetch(Kind::Reward);
}

void HouseAdNetworkHandler::DoShowRewardAd() {
    HouseAdView* view = HouseAdView::Instance();
    NotifyRewardAdShowing();
    if (!view) {
        NotifyRewardAdClosed();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // With rewardSeconds at 15, closing after 5 seconds gives watched false: no reward event and
    // no coins, only the closed notification. The next load comes last because the reward report
    // still reads reward_, which a finished load replaces.
    view->ShowFullScreen(HouseAdView::Overlay::Reward, reward_, config_.rewardSeconds, [this, alive](bool watched) {
        if (!alive.lock()) return;
        // The reward is reported as the ad closes, so its popup opens over the game.
        if (watched) {
            Report(reward_, "reward");
            NotifyRewardAdGranted("coins", 1);
        }
        NotifyRewardAdClosed();
        if (preLoadRewardAds) LoadRewardAd();
    });
    NotifyRewardAdShown();
    Report(reward_, "impression");
}

float HouseAdNetworkHandler::DoGetBannerHeightInPixels() {
    const Engine* engine = Engine::Current();
    // Converts canvas units to pixels: at a scale factor of 0.5 the 160 unit strip is 80 pixels
    // high. Without an engine the factor is 1. The result does not depend on whether a banner is
    // showing.
    return HouseAdView::kBannerHeight * (engine ? engine->mapping().scaleFactor() : 1.0f);
}

}  // namespace brenvik
