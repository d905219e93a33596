#include "playfield/level_complete_popup.h"

#include <algorithm>
#include <cmath>

#include "core/game_controller.h"
#include "platform/asset_paths.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/screen_picture.h"
#include "platform/slider.h"
#include "platform/text.h"
#include "platform/texture.h"
#include "playfield/coin_controller.h"
#include "playfield/pack_color.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik {
namespace {


// Rows below the points, from the card's top: the category line, its bar (with the prize coin
// hanging 45 below its centre) and the extra words; then a margin and the two buttons.
constexpr float kPointsBottom = 600, kCategoryY = 660, kBarY = 750, kRowStep = 100;
constexpr float kBarDepth = 45, kLineDepth = 35, kMargin = 75, kButtons = 320;

// Does not clamp t: values outside 0..1 extrapolate.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// 0..1 through a phase of kCountMs that ends at endMs.
float PhaseT(int64_t endMs, int64_t nowMs) {
    // With 250 ms left of the 500 the result is 1 - 250/500 = 0.5.
    return 1.f - static_cast<float>(endMs - nowMs) / LevelCompletePopup::kCountMs;
}

// Both counting phases measure against the current scene's clock; without a scene the time reads
// 0.
int64_t NowMs() { return Scene::Current() ? Scene::Current()->clock().NowMs() : 0; }

// Adds one text line to the card. y counts from the card's top edge, so lower lines have more
// negative values. Best fit may shrink a long text to half its size, 64 down to 32 for instance.
// The Text returned sits on a child of the named box, so its gameObject() is that child and not
// the box.
Text& Line(GameObject& card, const std::string& name, float y, float height, int size, Color color, bool bold) {
    GameObject& box = Ui::MakeRect(card, name, {0.5f, 1}, {0, y}, {780, height});
    Text& t = Ui::MakeText(box, "Text", "", size, color, TextAnchor::MiddleCenter, bold);
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = size / 2;
    t.resizeTextMaxSize = size;
    return t;
}

}  // namespace

// c counts from 1. For c = 2 of n = 10 this gives 0.095 + 0.905 * 1/10 = 0.1855, which is also
// where level 1 ended, so the bar carries on from level to level. A category without levels starts
// at the minimum, 0.095.
float LevelCompletePopup::ProgressFrom(int c, int n) {
    return n > 0 ? Lerp(0.095f, 1.f, static_cast<float>(c - 1) / static_cast<float>(n)) : 0.095f;
}

// For c = 2 of n = 10 this gives 0.095 + 0.905 * 2/10 = 0.276, and the last level, c = n, reaches
// 1. With n = 0 the bar fills completely, which also avoids dividing by zero.
float LevelCompletePopup::ProgressTo(int c, int n) {
    return n > 0 ? Lerp(0.095f, 1.f, static_cast<float>(c) / static_cast<float>(n)) : 1.f;
}

void LevelCompletePopup::OnShowing(const LevelCompletePayload& in) {
    if (animationEnumerator) {
        StopCoroutine(animationEnumerator);
        animationEnumerator = 0;
    }
    const std::shared_ptr<ActiveLevel>& level = in.level;
    const bool replay = in.replay;
    const int currentGamePoints = in.pointsBefore;
    const int extraWords = in.extraWords;
    const bool lastLevel = in.lastLevel;
    if (!level || !level->levelData) return;
    // The card's own fanfare, as it zooms in (it may open later than the completion).
    if (GameController* gc = GameController::Instance(); gc && gc->soundPlayer) gc->soundPlayer->Play("level-complete");

    const CategoryInfo* category = level->categoryInfo;
    const LevelData& data = *level->levelData;
    if (backgroundImage) {
        std::string picture = category ? category->background : std::string();
        auto path = picture.empty() ? std::nullopt : AssetPaths::Resolve(picture);
        // At the screen's size, as the game's background: the same picture is one copy.
        backgroundImage->sprite = path ? LoadScreenPicture(*path) : nullptr;
        backgroundImage->color = backgroundImage->sprite ? Color::White() : PackColor(*level);
    }
    if (packNameText) packNameText->text = level->packInfo ? level->packInfo->packName : std::string();
    if (levelText) levelText->text = "LEVEL " + std::to_string(data.GameLevelNumber) + " COMPLETED";
    if (gamePointsText) gamePointsText->text = std::to_string(currentGamePoints);
    if (nextLevelButtonText)
        nextLevelButtonText->text = lastLevel ? "HOME" : "PLAY LEVEL " + std::to_string(data.GameLevelNumber + 1);
    if (categoryCoinPrizeIcon) categoryCoinPrizeIcon->gameObject().SetActive(true);
    if (extraWordsCoinMarker) extraWordsCoinMarker->gameObject().SetActive(true);

    auto showBar = [this](bool shown) {
        if (categoryText) categoryText->gameObject().SetActive(shown);
        if (categoryProgressSlider) categoryProgressSlider->gameObject().SetActive(shown);
    };
    if (replay) {
        showBar(false);
        if (extraWordsText) extraWordsText->gameObject().SetActive(false);
        FitRows();
        return;
    }
    GameController* gc = GameController::Instance();
    if (gc && gc->IsSpecOrDaily()) return;

    showBar(true);
    if (extraWordsText) extraWordsText->gameObject().SetActive(extraWords > 0);
    FitRows();
    const int c = data.CategoryLevelNumber;
    const int n = category ? static_cast<int>(category->LevelDatas.size()) : 0;
    if (categoryText)
        categoryText->text = (category ? category->displayName : std::string()) + " " + std::to_string(c) + " / " +
                             std::to_string(n);
    if (extraWordsText) extraWordsText->text = "+ " + std::to_string(extraWords) + " Extra Words";
    const float from = ProgressFrom(c, n);
    const float to = ProgressTo(c, n);
    if (categoryProgressSlider) categoryProgressSlider->SetValueWithoutNotify(from);
    if (categoryProgressBar) categoryProgressBar->color = PackColor(*level);
    animationEnumerator = StartCoroutine(Animate(level, currentGamePoints, in.pointsAwarded, from, to,
                                                 in.categoryCoinsAwarded, in.categoryCoinsFrom, in.categoryCoinsTo,
                                                 extraWords, in.extraCoinsFrom, in.extraCoinsTo));
}

void LevelCompletePopup::FitRows() {
    auto shown = [](const Component* c) { return c && c->gameObject().activeSelf(); };
    float bottom = kPointsBottom;
    const bool bar = shown(categoryProgressSlider);
    if (bar) bottom = kBarY + kBarDepth;
    if (shown(extraWordsText)) {
        const float y = bar ? kBarY + kRowStep : kCategoryY;
        if (GameObject* box = extraWordsText->gameObject().parent()) box->transform().anchoredPosition.y = -y;
        bottom = y + kLineDepth;
    }
    if (animContainer) animContainer->sizeDelta.y = bottom + kMargin + kButtons;
}

// Runs in fixed order: a pause, points, bar, category coins, half a second's pause, extra-word
// coins. Each counting phase takes its end time only when it begins, so a late frame in one does
// not shorten the next.
Sequence LevelCompletePopup::Animate(std::shared_ptr<ActiveLevel>, int currentGamePoints, int awardedGamePoints,
                                     float fromValue, float toValue, int categoryCoinsAwarded,
                                     int categoryCoinsAmountFrom, int categoryCoinsAmountTo,
                                     int extraWordsCoinsAwarded, int extraWordsCoinsAmountFrom,
                                     int extraWordsCoinsAmountTo) {
    // Lets animDuration pass, plus a quarter of a second, before the first number moves.
    co_await WaitForSeconds{animDuration + 0.25};

    int64_t end = NowMs() + kCountMs;
    while (true) {
        const int64_t now = NowMs();
        const float t = PhaseT(end, now);
        // The cast drops the fraction: with 100 points before and 25 awarded, t = 0.5 gives 100 +
        // 12 = 112.
        if (gamePointsText)
            gamePointsText->text =
                std::to_string(currentGamePoints + static_cast<int>(Lerp(0.f, static_cast<float>(awardedGamePoints), t)));
        // Tested after the text is written, so the frame that reaches the end still updates it.
        if (now >= end) break;
        co_await NextFrame{};
    }

    end = NowMs() + kCountMs;
    while (true) {
        const int64_t now = NowMs();
        const float t = PhaseT(end, now);
        // Going from 0.1855 to 0.276, the bar stands at 0.23075 when t = 0.5.
        if (categoryProgressSlider) categoryProgressSlider->SetValueWithoutNotify(Lerp(fromValue, toValue, t));
        if (now >= end) break;
        co_await NextFrame{};
    }

    CoinController* coins = CoinController::Instance();
    // The test for at least 1 also keeps a negative count away from the cast to size_t, which
    // would turn it into a huge length. The list holds the same icon once per coin, so 3 coins
    // give three equal pointers.
    if (categoryCoinsAwarded >= 1 && categoryCoinPrizeIcon) {
        if (coins)
            coins->AnimateCoins(categoryCoinsAmountFrom, categoryCoinsAmountTo,
                                std::vector<RectTransform*>(static_cast<size_t>(categoryCoinsAwarded),
                                                            categoryCoinPrizeIcon));
        // Hidden even when there is no coin controller, and only after the call that is given the
        // icon.
        categoryCoinPrizeIcon->gameObject().SetActive(false);
    }
    // The two waits add up to half a second and run whether or not category coins were sent.
    co_await WaitForSeconds{0.25};
    co_await WaitForSeconds{0.25};
    if (extraWordsCoinsAwarded >= 1 && extraWordsCoinMarker) {
        if (coins)
            coins->AnimateCoins(extraWordsCoinsAmountFrom, extraWordsCoinsAmountTo,
                                std::vector<RectTransform*>(static_cast<size_t>(extraWordsCoinsAwarded),
                                                            extraWordsCoinMarker));
        extraWordsCoinMarker->gameObject().SetActive(false);
    }
    // Marks the run as finished, so that Close and the next OnShowing do not try to stop a task
    // that has ended.
    animationEnumerator = 0;
}

void LevelCompletePopup::CloseWith(LevelCompleteChoice choice) {
    if (animationEnumerator) {
        StopCoroutine(animationEnumerator);
        animationEnumerator = 0;
    }
    if (GameController* gc = GameController::Instance(); gc && gc->coinCounter) gc->coinCounter->SetCoinsText(gc->Coins());
    Close(choice);
}

LevelCompletePopup& LevelCompletePopup::Create(GameObject& layer) {
    Scene& scene = layer.scene();
    GameObject& root = scene.CreateObject("Popup_level_complete", &layer);
    root.transform().StretchToParent();
    root.AddComponent<Image>().color = kTheme.card.backdrop;
    GameObject& card = Ui::MakeRect(root, "Card", {0.5f, 0.5f}, {0, 0}, {900, 1280});
    Ui::MakePanel(card, kTheme.card.fill, 56);

    // The category's picture as a rounded band at the top of the card.
    GameObject& picture = Ui::MakeRect(card, "Picture", {0.5f, 1}, {0, -190}, {840, 320});
    auto& pictureImage = picture.AddComponent<Image>();
    pictureImage.shape = Image::Shape::RoundedRectangle;
    pictureImage.cornerRadius = 40;
    pictureImage.raycastTarget = false;
    GameObject& packBox = Ui::MakeRect(picture, "PackName", {0.5f, 0}, {0, 50}, {420, 80});
    Ui::MakePanel(packBox, kTheme.screen.backing, 40).raycastTarget = false;  // over a light picture too
    Text& pack = Ui::MakeText(packBox, "Text", "", 54, Color::White());

    Text& level = Line(card, "LevelText", -420, 100, 64, kTheme.card.title, true);
    GameObject& pointsBox = Ui::MakeRect(card, "Points", {0.5f, 1}, {0, -540}, {500, 120});
    Ui::MakePanel(pointsBox, kTheme.card.pointsBox, 60).raycastTarget = false;
    GameObject& pointsLabel = Ui::MakeRect(pointsBox, "Label", {0.5f, 1}, {0, -26}, {460, 40});
    Ui::MakeText(pointsLabel, "Text", "POINTS", 30, kTheme.gold);
    GameObject& pointsValue = Ui::MakeRect(pointsBox, "Value", {0.5f, 0}, {0, 42}, {460, 70});
    Text& points = Ui::MakeText(pointsValue, "Text", "0", 60, Color::White());

    Text& categoryLine = Line(card, "CategoryText", -660, 70, 44, kTheme.card.text, false);

    // The category bar: a track with a fill the slider stretches, and the coin prize at its end.
    GameObject& sliderObj = Ui::MakeRect(card, "CategoryProgress", {0.5f, 1}, {-30, -750}, {700, 56});
    Ui::MakePanel(sliderObj, kTheme.card.track, 28).raycastTarget = false;
    GameObject& fillArea = Ui::MakeRect(sliderObj, "FillArea", {0.5f, 0.5f}, {0, 0}, {0, 0});
    fillArea.transform().StretchToParent();
    GameObject& fill = Ui::MakeRect(fillArea, "Fill", {0, 0.5f}, {0, 0}, {0, 0});
    fill.transform().anchorMin = {0, 0};
    fill.transform().anchorMax = {0, 1};
    fill.transform().sizeDelta = {0, 0};
    Image& fillImage = Ui::MakePanel(fill, kTheme.button.go, 28);
    fillImage.raycastTarget = false;
    auto& slider = sliderObj.AddComponent<Slider>();
    slider.fillRect = &fill.transform();
    slider.interactable = false;
    // The prize at the bar's end, hidden with the bar.
    GameObject& prize = CoinController::BuildCoin(sliderObj, 90, CoinController::Style{}.coinColor,
                                                  CoinController::Style{}.coinRimColor);
    prize.SetName("CategoryCoinPrize");
    prize.transform().SetAnchor({1, 0.5f});
    prize.transform().anchoredPosition = {50, 0};

    // The extra words' coins start beside their line, and hide with it.
    Text& extraLine = Line(card, "ExtraWordsText", -850, 70, 44, kTheme.card.text, false);
    GameObject& marker = CoinController::BuildCoin(extraLine.gameObject(), 64, CoinController::Style{}.coinColor,
                                                   CoinController::Style{}.coinRimColor);
    marker.SetName("ExtraWordsCoinMarker");
    marker.transform().SetAnchor({1, 0.5f});
    marker.transform().anchoredPosition = {-120, 0};

    Button& next = Ui::MakeButton(card, "NextLevelButton", "", {0.5f, 0}, {0, 250}, {620, 140}, kTheme.button.go, 56);
    Button& back = Ui::MakeButton(card, "CloseButton", "BACK", {0.5f, 0}, {0, 95}, {420, 110}, kTheme.button.accent, 46);

    auto& popup = root.AddComponent<LevelCompletePopup>();
    popup.animContainer = &card.transform();
    popup.backgroundImage = &pictureImage;
    popup.packNameText = &pack;
    popup.levelText = &level;
    popup.gamePointsText = &points;
    popup.categoryText = &categoryLine;
    popup.categoryProgressSlider = &slider;
    popup.categoryProgressBar = &fillImage;
    popup.categoryCoinPrizeIcon = &prize.transform();
    popup.extraWordsText = &extraLine;
    popup.extraWordsCoinMarker = &marker.transform();
    popup.nextLevelButtonText = next.gameObject().Find("Label")->GetComponent<Text>();
    next.onClick.AddListener([&popup] { popup.OnPlayNextClicked(); });
    back.onClick.AddListener([&popup] { popup.OnBackClicked(); });
    root.SetActive(false);
    return popup;
}

}  // namespace brenvik
