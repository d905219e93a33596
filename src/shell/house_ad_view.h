#pragma once
// What house ads look like on screen: a banner strip along one edge of the canvas, and a
// full-screen overlay for interstitials and rewarded ads (the creative's picture and caption,
// a countdown and a "CloseAdButton"). The house handler decides what to show; this component
// only draws it, counts the seconds down and reports the player's taps.
//
// An interstitial's close button appears once its countdown has run out. A rewarded ad has
// its close button from the start (closing early forgoes the reward); it has been watched
// when its countdown reaches 0.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/back_key_stack.h"
#include "platform/geometry.h"
#include "platform/singleton_component.h"
#include "shell/ad_types.h"

namespace brenvik {

class Button;
class Image;
class Text;
class Texture;

struct HouseCreative {
    long long id = 0;
    std::string kind, caption, targetUrl;
    // The picture as the server sent it (PNG or JPEG, tens of kilobytes): decoded at the size
    // it is shown only while the banner or the overlay shows it.
    std::shared_ptr<const std::string> picture;
};

class HouseAdView : public SingletonComponent<HouseAdView> {
  public:
    // The banner strip's height in canvas units.
    static constexpr float kBannerHeight = 160;
    // The full-screen overlay's poster box in canvas units (the picture fits inside it).
    static constexpr Vector2 kPosterSize{900, 1200};

    enum class Overlay { None, Interstitial, Reward };

    // Builds the layer (full canvas, drawn over everything it is put after) and its parts.
    static HouseAdView& Create(GameObject& canvas);

    void ShowBanner(const HouseCreative& creative, BannerPosition position);
    void HideBanner();
    bool BannerShown() const;

    // onClosed(watched): the close button was pressed; watched is true when the countdown
    // had run out. onClicked: the picture was tapped.
    void ShowFullScreen(Overlay kind, const HouseCreative& creative, double seconds,
                        std::function<void(bool watched)> onClosed);
    Overlay overlay() const { return overlay_; }
    // Seconds left of the countdown while an overlay is shown.
    std::optional<double> countdown() const;

    // The picture of the banner or overlay was tapped (the creative shown there).
    std::function<void(const HouseCreative&)> onClicked;

    void Update() override;

  private:
    void Close();
    void ShowCountdown();

    GameObject* banner_ = nullptr;
    Image* bannerPicture_ = nullptr;
    Text* bannerCaption_ = nullptr;
    GameObject* overlayRoot_ = nullptr;
    Image* picture_ = nullptr;
    Text* caption_ = nullptr;
    Text* countdownText_ = nullptr;
    Button* close_ = nullptr;
    HouseCreative bannerCreative_, overlayCreative_;
    Overlay overlay_ = Overlay::None;
    double left_ = 0;
    std::function<void(bool)> onClosed_;
    BackKeyHold backKey_;
};

}  // namespace brenvik
