/*
 * Joins screen changes to the banner: a screen's rule shows or hides it, and the start of ads sets
 * the insets. Connect must run first, since it stores the pointers the other methods use.
 */
#include "shell/banner_room.h"

#include "platform/engine.h"
#include "shell/mobile_ads_manager.h"
#include "shell/screen.h"
#include "shell/screen_manager.h"

namespace brenvik {

void BannerRoom::Connect(MobileAdsManager& ads, ScreenManager& screens) {
    ads_ = &ads;
    screens_ = &screens;
    // The listeners may outlive this component's object, so they test the handle before touching
    // this.
    ObjectHandle self = gameObject().handle();
    screens.OnBannerRule.AddListener([this, self](const std::string&, bool adjust) {
        if (self) ApplyRule(adjust);
    });
    // Once ads start: the room, and the rule of the screen shown by then.
    ads.OnInitialized.AddListener([this, self] {
        if (!self) return;
        MakeRoom();
        if (screens_->currentScreen) ApplyRule(screens_->currentScreen->adjustForBannerAd);
    });
    if (ads.IsInitialized()) MakeRoom();
}

void BannerRoom::ApplyRule(bool adjust) {
    if (!ads_ || !ads_->IsInitialized() || !ads_->AreBannerAdsEnabled()) return;
    if (adjust)
        ads_->ShowBannerAd();
    else
        ads_->HideBannerAd();
}

void BannerRoom::MakeRoom() {
    if (!ads_->AreBannerAdsEnabled()) return;
    const Engine* engine = Engine::Current();
    const float scale = engine ? engine->mapping().scaleFactor() : 1.0f;
    // Pixels become canvas units: 150 pixels at a scale of 1.5 leave 100 units. Without an engine
    // or a positive scale, pixels are used unchanged.
    room_ = ads_->GetBannerHeightInPixels() / (scale > 0 ? scale : 1.0f);
    const BannerPosition at = ads_->GetBannerPosition();
    const bool top = at == BannerPosition::Top || at == BannerPosition::TopLeft || at == BannerPosition::TopRight;
    for (Screen* s : screens_->screens)
        if (s->adjustForBannerAd) s->SetInsets(top ? room_ : 0, top ? 0 : room_);
}

}  // namespace brenvik
