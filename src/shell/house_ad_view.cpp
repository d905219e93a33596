#include "shell/house_ad_view.h"

#include <cmath>

#include "platform/button.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/screen_picture.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/shell_ui.h"

namespace brenvik {
namespace {


// A small "Ad" tag, as players expect on a paid placement.
void AdTag(GameObject& parent, Vector2 anchor, Vector2 position) {
    GameObject& tag = Ui::MakeRect(parent, "AdTag", anchor, position, {70, 40});
    Ui::MakePanel(tag, kTheme.gold, 10).raycastTarget = false;
    Ui::MakeText(tag, "Text", "Ad", 26, kTheme.share.adStrip);
}

}  // namespace

HouseAdView& HouseAdView::Create(GameObject& canvas) {
    Scene& scene = canvas.scene();
    GameObject& layer = scene.CreateObject("AdLayer", &canvas);
    layer.transform().StretchToParent();
    auto& view = layer.AddComponent<HouseAdView>();

    // The banner: a strip the width of the canvas, its picture filling it, the caption over it.
    // It lies over the screens but under the panels and popups, whose backdrops dim it and
    // take the touches meant for what is behind them.
    GameObject& bannerLayer = scene.CreateObject("BannerLayer", &canvas);
    bannerLayer.transform().StretchToParent();
    if (GameObject* panels = canvas.Find("Panels")) bannerLayer.SetSiblingIndex(panels->GetSiblingIndex());
    GameObject& banner = Ui::MakeRect(bannerLayer, "BannerAd", {0.5f, 0}, {0, kBannerHeight / 2}, {0, kBannerHeight});
    banner.transform().anchorMin = {0, 0};
    banner.transform().anchorMax = {1, 0};
    Ui::MakePanel(banner, kTheme.share.adStrip, 0);
    GameObject& bannerPicture = scene.CreateObject("BannerAdPicture", &banner);
    bannerPicture.transform().StretchToParent();
    view.bannerPicture_ = &bannerPicture.AddComponent<Image>();
    view.bannerPicture_->color = Color::White();
    auto& bannerButton = Ui::AddButton(bannerPicture);
    bannerButton.onClick.AddListener([&view] {
        if (view.onClicked) view.onClicked(view.bannerCreative_);
    });
    GameObject& bannerCaption = Ui::MakeRect(banner, "Caption", {0.5f, 0.5f}, {90, 0}, {760, kBannerHeight - 30});
    view.bannerCaption_ = &Ui::MakeText(bannerCaption, "Text", "", 50, Color::White(), TextAnchor::MiddleLeft);
    view.bannerCaption_->resizeTextForBestFit = true;
    view.bannerCaption_->resizeTextMinSize = 28;
    view.bannerCaption_->resizeTextMaxSize = 50;
    AdTag(banner, {1, 1}, {-50, -30});
    banner.SetActive(false);
    view.banner_ = &banner;

    // The full-screen overlay: a backdrop that takes every touch, the poster, its caption,
    // the countdown and the close button.
    GameObject& overlay = scene.CreateObject("AdOverlay", &layer);
    overlay.transform().StretchToParent();
    overlay.AddComponent<Image>().color = kTheme.share.adBackdrop;
    GameObject& poster = Ui::MakeRect(overlay, "AdPicture", {0.5f, 0.5f}, {0, 110}, kPosterSize);
    view.picture_ = &poster.AddComponent<Image>();
    view.picture_->color = Color::White();
    view.picture_->preserveAspect = true;
    auto& posterButton = Ui::AddButton(poster);
    posterButton.onClick.AddListener([&view] {
        if (view.onClicked) view.onClicked(view.overlayCreative_);
    });
    AdTag(poster, {0, 1}, {60, -40});
    GameObject& caption = Ui::MakeRect(overlay, "Caption", {0.5f, 0.5f}, {0, -590}, {960, 140});
    view.caption_ = &Ui::MakeText(caption, "Text", "", 56, Color::White());
    view.caption_->resizeTextForBestFit = true;
    view.caption_->resizeTextMinSize = 30;
    view.caption_->resizeTextMaxSize = 56;
    GameObject& countdown = Ui::MakeRect(overlay, "Countdown", {0.5f, 1}, {-160, -110}, {620, 90});
    view.countdownText_ = &Ui::MakeText(countdown, "Text", "", 44, kTheme.screen.subtitle, TextAnchor::MiddleLeft,
                                        false);
    view.close_ = &Ui::MakeButton(overlay, "CloseAdButton", "CLOSE", {1, 1}, {-170, -110}, {260, 110}, kTheme.button.tool, 44);
    view.close_->onClick.AddListener([&view] { view.Close(); });
    overlay.SetActive(false);
    view.overlayRoot_ = &overlay;
    return view;
}

void HouseAdView::ShowBanner(const HouseCreative& creative, BannerPosition position) {
    bannerCreative_ = creative;
    bannerPicture_->sprite = creative.picture
                                 ? DecodePictureFor(*creative.picture, {CanvasSize().x, kBannerHeight})
                                 : nullptr;
    bannerCaption_->text = creative.caption;
    const bool top = position == BannerPosition::Top || position == BannerPosition::TopLeft ||
                     position == BannerPosition::TopRight;
    RectTransform& rt = banner_->transform();
    rt.anchorMin = {0, top ? 1.f : 0.f};
    rt.anchorMax = {1, top ? 1.f : 0.f};
    rt.anchoredPosition = {0, top ? -kBannerHeight / 2 : kBannerHeight / 2};
    banner_->SetActive(true);
}

void HouseAdView::HideBanner() {
    banner_->SetActive(false);
    bannerPicture_->sprite.reset();  // decoded again when next shown
}

bool HouseAdView::BannerShown() const { return banner_->activeSelf(); }

void HouseAdView::ShowFullScreen(Overlay kind, const HouseCreative& creative, double seconds,
                                 std::function<void(bool)> onClosed) {
    overlay_ = kind;
    overlayCreative_ = creative;
    picture_->sprite = creative.picture ? DecodePictureFor(*creative.picture, kPosterSize) : nullptr;
    caption_->text = creative.caption;
    left_ = seconds;
    onClosed_ = std::move(onClosed);
    // Closing a rewarded ad early is the player's right; an interstitial waits a moment.
    close_->gameObject().SetActive(kind == Overlay::Reward || left_ <= 0);
    ShowCountdown();
    overlayRoot_->SetActive(true);
    // A phone's back key does nothing while an ad covers the game: only its close button ends it.
    backKey_.Push([] {});
    // Over whatever was added to the canvas since (a level's celebration), as the ad covers all.
    gameObject().SetAsLastSibling();
}

std::optional<double> HouseAdView::countdown() const {
    // No value means that no overlay is open, while 0 means that one is open and has run out.
    if (overlay_ == Overlay::None) return std::nullopt;
    return std::max(0.0, left_);
}

void HouseAdView::ShowCountdown() {
    // Rounded up, so 4.2 shows as 5 and 0.1 as 1. The finished text therefore appears only when
    // nothing is left.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, left_)));
    if (overlay_ == Overlay::Reward)
        countdownText_->text = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned";
    else
        countdownText_->text = seconds > 0 ? "Close in " + std::to_string(seconds) + " s" : "";
}

void HouseAdView::Update() {
    // Once the count has ended, no more frames are requested for it.
    if (overlay_ == Overlay::None || left_ <= 0) return;
    scene().RequestFrame();  // the countdown moves by frame time
    left_ -= scene().clock().deltaTime();
    if (left_ <= 0) {
        // A frame usually overshoots: 0.010 left less a 0.016 frame gives -0.006, which is set to
        // 0.
        left_ = 0;
        // This reveals an interstitial's button; a rewarded ad already has its own.
        close_->gameObject().SetActive(true);
    }
    ShowCountdown();
}

void HouseAdView::Close() {
    if (overlay_ == Overlay::None) return;
    const bool watched = left_ <= 0;
    overlay_ = Overlay::None;
    overlayRoot_->SetActive(false);
    backKey_.Remove();
    picture_->sprite.reset();
    auto done = std::move(onClosed_);
    onClosed_ = nullptr;
    if (done) done(watched);
}

}  // namespace brenvik
