#pragma once
// The game screen of "Main_Grid" until the menus exist: it tells the player which level this
// is (caption and the category's background), shows the level-complete card and short
// notices the game controller asks for, and plays the game's sounds.
//
// Popups open on top of everything and close themselves from their own buttons; the close
// callback runs after the popup is hidden, so it may open the next popup or start a level.
#include <memory>
#include <string>
#include <vector>

#include "core/game_views.h"
#include "platform/game_object.h"

namespace brenvik {

class Button;
class Image;
class Text;

class GameScreen : public Component, public IUIController, public IPopupOpener, public ISoundPlayer {
public:
    // Set by the scene builder.
    Text* levelCaption = nullptr;
    Image* background = nullptr;
    Button* targetHintButton = nullptr;
    GameObject* popupLayer = nullptr;  // full-screen parent of popups, drawn last
    bool soundOn = true;

    // IUIController
    void OnNewLevelStarted() override;
    void UpdatePlayerSelectingHint() override;
    void UpdateUI() override;
    bool isSpecOrDaily() const override { return false; }
    std::string spPckName() const override { return {}; }
    bool isLoggedIn() const override { return false; }
    void saveGame() override {}
    void specialPacks_fileProcess(const std::string&) override {}

    // IPopupOpener: "level_complete" shows the reward card with a "NextLevelButton";
    // "not_enough_coins" and other ids show a short notice with an "OkButton".
    bool Show(const std::string& id, PopupValues inData, PopupClosed onClosed) override;
    // Ids of the open popups, oldest first.
    std::vector<std::string> OpenPopups() const;

    // ISoundPlayer: sounds/<name>.wav from the assets.
    void Play(const std::string& soundName) override;

private:
    struct Open {
        std::string id;
        GameObject* root;
        PopupClosed onClosed;
    };
    GameObject& BuildCard(const std::string& id, Vector2 size);
    void Close(GameObject* root, bool cancelled, PopupValues outData);
    void ShowLevelComplete(const PopupValues& data, PopupClosed onClosed);
    void ShowNotice(const std::string& id, const std::string& title, const std::string& message,
                    PopupClosed onClosed);

    std::vector<Open> open_;
};

}  // namespace brenvik
