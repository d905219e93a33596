#pragma once
// PopupManager: finds popups by id and keeps the list of open ones, most recent last. One per
// scene, reached through Instance(); the game controller opens its popups through it.
//
// An unknown id is logged and opens nothing, as is a request whose payload the popup under
// that id does not take. Asking for a popup that is already open opens it once: it stays
// where it is in the list and only its callback is replaced.
#include <string>
#include <vector>

#include "core/game_views.h"
#include "platform/singleton_component.h"

namespace brenvik {

class Popup;

class PopupManager : public SingletonComponent<PopupManager>, public IPopupOpener {
  public:
    struct PopupInfo {
        std::string popupId;
        Popup* popup = nullptr;
    };
    std::vector<PopupInfo> popupInfos;
    std::vector<Popup*> activePopups;

    // Adds a popup under id (a second popup for a taken id is refused and logged).
    bool Register(const std::string& id, Popup& popup);

    // True when the popup was found and took the request (and is now open).
    bool Open(PopupRequest request) override;
    // Through the scene's ModalQueue, which waits while a popup is open (an unknown id or a
    // payload the popup does not take is logged and queues nothing).
    void Enqueue(PopupRequest request, bool first = false) override;
    // The driver's opening by id, with a payload built from whole numbers (core/popups.h).
    bool OpenWithNumbers(const std::string& id, const std::vector<int>& numbers);
    // False when nothing is open. Otherwise true; the top popup closes as cancelled when the
    // back key may close it.
    bool CloseActivePopup();
    void OnPopupHiding(Popup& popup);
    Popup* GetPopupById(const std::string& id) const;
    // Ids of the open popups, oldest first.
    std::vector<std::string> ActivePopupIds() const;

    void Start() override;

  private:
    void MarkOpen(Popup& popup);
    bool initialized_ = false;
};

}  // namespace brenvik
