#pragma once
// The house ad network: ads from the game's own server, for a desktop build that has no phone
// ad network. A load asks the server for a creative of the kind (GET ads/creative?kind=K),
// then fetches its picture; the request runner reports on the main thread, so every report
// changes the handler's state directly. Shows go through HouseAdView (the banner strip and
// the full-screen overlay); impressions, clicks and rewards are reported back (POST
// ads/event), and a tapped creative opens its link.
//
// A "nofill" answer, a server that cannot be reached or a picture that does not decode is a
// failed load; the manager retries it. Without a server address every load fails at once.
#include <memory>
#include <string>

#include "shell/ad_network_handler.h"
#include "shell/house_ad_view.h"
#include "shell/mobile_ads_settings.h"

namespace brenvik {

class HouseAdNetworkHandler : public AdNetworkHandler {
  public:
    static constexpr const char* kNetworkId = "House";

    // server: the game server's root URL, ending in "/".
    HouseAdNetworkHandler(std::string server, HouseAdConfig config);
    ~HouseAdNetworkHandler() override;

    std::string LogTag() const override { return "House"; }
    bool showBannerAd = false;

  protected:
    void DoInitialize() override;
    void DoLoadBannerAd() override;
    void DoShowBannerAd() override;
    void DoHideBannerAd() override;
    void DoLoadInterstitialAd() override;
    void DoShowInterstitialAd() override;
    void DoLoadRewardAd() override;
    void DoShowRewardAd() override;
    float DoGetBannerHeightInPixels() override;
    BannerPosition DoGetBannerPosition() override { return config_.bannerPosition; }

  private:
    enum class Kind { Banner, Interstitial, Reward };
    // Fetches a creative of kind and its picture; done(creative) or failed(error), on the main
    // thread, unless this handler has gone.
    void Fetch(Kind kind);
    void Loaded(Kind kind, HouseCreative creative);
    void Failed(Kind kind, const std::string& error);
    void Report(const HouseCreative& creative, const char* event);
    void OnClicked(const HouseCreative& creative);

    std::string server_;
    HouseAdConfig config_;
    HouseCreative banner_, interstitial_, reward_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brenvik
