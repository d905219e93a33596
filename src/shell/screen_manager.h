#pragma once
// ScreenManager: shows one screen at a time by id, with a back stack of the screens left by
// forward switches, and handles the device back key (close the top popup that allows it, else
// go back, else quit on the home screen). One per scene, reached through Instance().
//
// Every forward switch (Show) pushes the screen being left; Back, BackTo and Home return
// along the way taken. Switching to an unknown id still sets the sign-in and meaning buttons
// but changes no screen (and is logged).
#include <string>
#include <vector>

#include "core/game_views.h"
#include "platform/event.h"
#include "platform/singleton_component.h"

namespace brenvik {

class Screen;

class ScreenManager : public SingletonComponent<ScreenManager>, public IScreenManager {
  public:
    GameObject* MeaningButton = nullptr;
    GameObject* SyncLoginBtn = nullptr;
    std::string homeScreenId = "main";
    std::vector<Screen*> screens;
    std::vector<std::string> backStack;
    Screen* currentScreen = nullptr;

    // (fromScreenId, toScreenId) as one screen replaces another.
    Event<std::string, std::string> OnSwitchingScreens;
    // (screenId) after a screen has been shown.
    Event<std::string> OnShowingScreen;
    // (screenId, adjustForBannerAd) when a shown screen's transition has ended.
    Event<std::string, bool> OnBannerRule;

    // Forward switch, unless screenId is already current.
    void Show(const std::string& screenId) override;
    void Show(const std::string& screenId, bool back, bool immediate);
    void Back() override;
    // Back to the last occurrence of screenId on the stack; home when it is not there.
    void BackTo(const std::string& screenId);
    void Home() override;
    void ClearBackStack() { backStack.clear(); }
    Screen* GetScreenById(const std::string& screenId) const;
    const std::string& HomeScreenId() const { return homeScreenId; }
    std::string CurrentScreenId() const;

    // The device back key, as the frame loop sees it: the newest BackKeyStack handler, else
    // the top popup, else Back, else quit on the home screen.
    void HandleBackKey();

    void Start() override;
    void Update() override;
};

}  // namespace brenvik
