#pragma once
// Server messages: they arrive with the game parameters and are shown as stacked popups at
// three moments: "S" right after the parameters are applied, "L" when a level is started from
// the main screen or as the next level, "P" at those moments when a category has just been
// completed. Every message of the type is shown each time its moment comes; dismissing a
// popup removes the newest one still open, and the panel hides with the last.
#include <string>
#include <vector>

#include "core/game_views.h"
#include "platform/singleton_component.h"

namespace brenvik {

class GameObject;

struct msgData {
    std::string _messId, _messType, _messTitle, _messBody, _messOrder, _messGeo;
};

class getMsgPopup : public SingletonComponent<getMsgPopup>, public IMessagePopup {
public:
    // Every message of this run, in the order the answers brought them.
    static std::vector<msgData> getMsgDatas;

    // Where the popups are made; set by the scene builder (the panel is shown while any is open).
    GameObject* GetMsgPopupPanel = nullptr;

    void GetMsgPopupTxt() { generatePopup("S"); }
    void generatePopupforLevel() override { generatePopup("L"); }
    void catCompeltPopUp() override { generatePopup("P"); }
    void generatePopup(const std::string& type);

    // The popups of the latest call (none where the slot has been dismissed).
    std::vector<GameObject*> popupObject;
    int OpenCount() const { return counter_ + 1; }
    // What every popup's dismiss button does: closes the newest popup still open.
    void Dismiss();

private:
    int counter_ = -1;
};

}  // namespace brenvik
