#pragma once
// Builds the online side of the game scene: one object "Online" carrying every online
// component, the panels they show (server messages, push messages, the sign-in and
// daily-puzzle notices) on the given popup layer, and the game controller's links to them.
// Call it before the game controller becomes active (its creation starts the check).
namespace brenvik {

class GameController;
class GameObject;
class Scene;

struct OnlineObjects {
    GameObject* root = nullptr;
    GameObject* messagePanel = nullptr;       // holds the server-message popups
    GameObject* pushPanel = nullptr;          // the push-message panel
    GameObject* signInFailedPanel = nullptr;  // gameplayAccountMsgPopup
    GameObject* dailyPuzzlePanel = nullptr;   // DailyPuzzlePopupPanel
};

OnlineObjects AddOnlineServices(Scene& scene, GameController& gc, GameObject& popupLayer);

}  // namespace brenvik
