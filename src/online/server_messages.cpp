#include "online/server_messages.h"

#include "online/message_card.h"
#include "online/shown_messages.h"
#include "platform/button.h"
#include "platform/game_object.h"

namespace brenvik {

std::vector<msgData> getMsgPopup::getMsgDatas;

void getMsgPopup::generatePopup(const std::string& type) {
    if (!GetMsgPopupPanel) return;
    // A new call takes over the stack; popups of an earlier call that are still open stay
    // under the new ones and are closed with them.
    std::vector<GameObject*> earlier;
    for (int i = 0; i <= counter_ && i < static_cast<int>(popupObject.size()); ++i)
        if (popupObject[i]) earlier.push_back(popupObject[i]);
    popupObject.assign(getMsgDatas.size(), nullptr);
    int counter = -1;
    for (size_t i = 0; i < getMsgDatas.size(); ++i) {
        const msgData& m = getMsgDatas[i];
        if (m._messType != type) continue;
        ++counter;
        MessageCard card = BuildMessageCard(*GetMsgPopupPanel, std::to_string(i), m._messTitle, m._messBody,
                                            "DismissBtn");
        popupObject[counter] = card.root;
        GetMsgPopupPanel->SetActive(true);
        card.button->onClick.AddListener([this] { Dismiss(); });
        ShownMessages::Record({type, m._messTitle, m._messBody});
    }
    if (counter < 0) {
        popupObject.clear();
        for (GameObject* g : earlier) popupObject.push_back(g);
        return;  // nothing of this type: the panel and the earlier stack are left as they are
    }
    // Keep the earlier popups reachable under the new ones.
    popupObject.insert(popupObject.begin(), earlier.begin(), earlier.end());
    counter_ = counter + static_cast<int>(earlier.size());
}

void getMsgPopup::Dismiss() {
    if (counter_ < 0 || counter_ >= static_cast<int>(popupObject.size())) return;
    if (GameObject* top = popupObject[counter_]) GameObject::Destroy(top);
    popupObject[counter_] = nullptr;
    --counter_;
    if (counter_ < 0 && GetMsgPopupPanel) GetMsgPopupPanel->SetActive(false);
}

}  // namespace brenvik
