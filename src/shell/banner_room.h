#pragma once
// The screens' side of the banner: each screen's banner rule (shown after its transition)
// asks the advertising manager to show or hide the banner, and the screens that allow the
// banner leave room for it along its edge. Until ads are initialised (consent may come
// later) both wait for the manager's OnInitialized.
#include "platform/game_object.h"

namespace brenvik {

class MobileAdsManager;
class ScreenManager;

class BannerRoom : public Component {
  public:
    void Connect(MobileAdsManager& ads, ScreenManager& screens);
    // The room each banner screen leaves now, in canvas units (0 when banners are off).
    float Room() const { return room_; }

  private:
    void ApplyRule(bool adjustForBannerAd);
    void MakeRoom();

    MobileAdsManager* ads_ = nullptr;
    ScreenManager* screens_ = nullptr;
    float room_ = 0;
};

}  // namespace brenvik
