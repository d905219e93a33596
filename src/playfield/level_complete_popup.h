#pragma once
// LevelCompletePopup ("level_complete"): opened by the game controller when a catalogue level
// is completed, with 11 values: the ActiveLevel (std::shared_ptr), replay, points before,
// points awarded, category coins awarded / before / after, extra words of this play and the
// coin totals before / after their reward, and whether it was the last level.
//
// It shows the level, pack and points; for a first completion it then counts the points up,
// fills the category bar and flies the reward coins to the coin counter. "play_next" and
// "back" close it (not cancelled); the device back key closes it cancelled.
#include <string>

#include "core/active_level.h"
#include "playfield/popup.h"

namespace brenvik {

class Image;
class RectTransform;
class Slider;
class Text;

class LevelCompletePopup : public Popup {
  public:
    static constexpr const char* PlayNextAction = "play_next";
    static constexpr const char* BackAction = "back";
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

    void OnPlayNextClicked() { Close(PlayNextAction); }
    void OnBackClicked() { Close(BackAction); }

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
    void OnShowing(const PopupValues& inData) override;

  private:
    void Close(const char* action);
    // Closes the card up around the rows shown (a replay has no bar, no extra words), so no
    // empty band stays where a hidden row was.
    void FitRows();
};

}  // namespace brenvik
