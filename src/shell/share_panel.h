#pragma once
// The share step's panel on the game screen: one word of the level as shuffled letter tiles
// under a heading and a question, captured as a picture ("shared img.png" in the cache folder)
// that the share button hands to the desktop's share sheet.
//
// It opens when a board becomes complete (the game controller calls showSharePopup /
// showDailyPopupShare) and from the help button (GameController::sharePopupHelp). Sharing or
// dismissing closes it and hands over to the game controller, which completes the level only
// when the board's completion opened the step. Safe to close from its own buttons.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/game_views.h"
#include "platform/back_key_stack.h"
#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class Button;
class Image;
class Text;

// Where the tiles go: n tiles from firstX, step apart, at y = -130 under the tile parent.
struct ShareTileRow {
    float step = 100;
    float firstX = 0;
    bool small = false;  // 9 letters or more
};
ShareTileRow ShareTileLayout(int letterCount);

// The screen strip captured for the picture, in screen pixels (origin top-left): full width,
// height = screen height / 2.5 rounded half to even, its lower edge at centreYUp - height / 2
// (integer halving) where centreYUp is measured from the bottom of the screen.
struct PixelStrip {
    int x = 0, y = 0, width = 0, height = 0;
};
PixelStrip ShareCaptureStrip(int screenWidth, int screenHeight, float centreYUp);

enum class ShareLevelKind { Regular, Daily, Special };
// The question under the tiles.
std::string ShareQuestion(ShareLevelKind kind, int gameLevelNumber, const std::string& catName);

// The name (without ".png") the shared picture is given: by level kind and number, a help
// share's apart from the completed level's.
std::string ShareFileStem(ShareLevelKind kind, int gameLevelNumber, bool isHelp);

// The letters of the level's word that is shown: the word covering the top-left cell, else
// (no word there) the longest word, the first of equal length in the level's order.
std::string ShareWordFor(LevelData& level);

class SharePanel : public Component, public IShareStep {
public:
    // Built by BuildSharePanel.
    GameObject* shareImgPanel = nullptr;
    GameObject* rectT = nullptr;
    GameObject* popupShareParent = nullptr;
    Text* headingText = nullptr;
    Image* headingBackground = nullptr;
    Text* msgText = nullptr;
    Button* shareBtn = nullptr;
    Button* dismissBtn = nullptr;

    std::vector<Color> ShrPopupHeadBg;
    std::string playStoreLink;
    std::string appStoreLink;
    void SetSeed(unsigned seed) { rng_.seed(seed); }

    void showSharePopup(ActiveLevel& level, bool isHelp) override;
    void showDailyPopupShare(ActiveLevel& level, bool isHelp) override;
    // The next opening keeps the panel unseen (but taking the touches) for seconds, so the
    // solved board can be seen meanwhile, then fades it in; the picture is taken the usual
    // half second after it shows. For that one opening only.
    void HoldNextOpening(float seconds) { hold_ = seconds; }
    static constexpr float kAppearDuration = 0.2f;
    void ShowSharingButtons();
    void ShowSharingOpts();
    void dismissSharePopup();

    // For the driver and tests.
    bool isOpen() const { return open_; }
    std::string heading() const;
    std::string question() const;
    const std::string& tiles() const { return tiles_; }
    // The captured picture once written; empty before.
    const std::filesystem::path& ssFilePath() const { return ssFilePath_; }
    std::string catName;
    std::string bonusWordtoShare;

private:
    void Open(ActiveLevel& level, bool isHelp, ShareLevelKind kind);
    void LayOutTiles(const std::string& letters);
    void TakeSSAndShare(float hold);
    void Appear(float hold);
    void CloseStep();
    std::string ShareText() const;

    std::mt19937 rng_{std::random_device{}()};
    bool open_ = false;
    bool sharing_ = false;
    bool isHelp_ = false;
    BackKeyHold backKey_;
    std::string tiles_;
    int levelNumber_ = 0;
    ShareLevelKind kind_ = ShareLevelKind::Regular;
    std::filesystem::path ssFilePath_;
    TaskId captureTask_ = 0;
    float hold_ = 0;
};

// Builds the panel (hidden) under parent, which should cover the whole screen and be drawn
// above the game screen. The panel's buttons are "UIContainer/ShareBtn" and
// "UIContainer/DismissBtn".
SharePanel& BuildSharePanel(GameObject& parent);

}  // namespace brenvik
