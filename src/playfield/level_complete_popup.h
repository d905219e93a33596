#pragma once
// LevelCompletePopup ("level_complete"): opened by the game controller when a catalogue level
// is completed, with a LevelCompletePayload (core/popups.h).
//
// It shows the level, pack and points; for a first completion it then counts the points up,
// fills the category bar and flies the reward coins to the coin counter. Its two buttons answer
// PlayNext and Back; the device back key closes it cancelled.
#include <string>

#include "core/active_level.h"
#include "playfield/popup.h"

namespace brenvik {

class Image;
class RectTransform;
class Slider;
class Text;

class LevelCompletePopup : public PopupOf<LevelCompletePayload, LevelCompleteChoice> {
  public:
    // Length of each counting phase, in milliseconds.
    static constexpr int kCountMs = 500;

    Image* backgroundImage = nullptr;
    Text* packNameText = nullptr;
    Text* levelText = nullptr;
    Text* categoryText = nullptr;
    Text* extraWordsText = nullptr;
    RectTransform* extraWordsCoinMarker = nullptr;
    Text* nextLevelButtonText = nullptr;
    Text* gamePointsText = nullptr;
    Slider* categoryProgressSlider = nullptr;
    Image* categoryProgressBar = nullptr;
    RectTransform* categoryCoinPrizeIcon = nullptr;
    TaskId animationEnumerator = 0;

    void OnPlayNextClicked() { CloseWith(LevelCompleteChoice::PlayNext); }
    void OnBackClicked() { CloseWith(LevelCompleteChoice::Back); }

    // The bar's start and end for level c of a category of n (never starting empty).
    static float ProgressFrom(int c, int n);
    static float ProgressTo(int c, int n);

    Sequence Animate(std::shared_ptr<ActiveLevel> level, int currentGamePoints, int awardedGamePoints,
                     float categoryProgressFromValue, float categoryProgressToValue, int categoryCoinsAwarded,
                     int categoryCoinsAmountFrom, int categoryCoinsAmountTo, int extraWordsCoinsAwarded,
                     int extraWordsCoinsAmountFrom, int extraWordsCoinsAmountTo);

    // Builds the popup (root, card, texts, bar, buttons "NextLevelButton" and "CloseButton")
    // under layer, inactive.
    static LevelCompletePopup& Create(GameObject& layer);

  protected:
    void OnShowing(const LevelCompletePayload& in) override;

  private:
    void CloseWith(LevelCompleteChoice choice);
    // Closes the card up around the rows shown (a replay has no bar, no extra words), so no
    // empty band stays where a hidden row was.
    void FitRows();
};

}  // namespace brenvik
