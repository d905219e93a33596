#include "shell/popup_manager.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/modal_queue.h"
#include "playfield/popup.h"

namespace brenvik {

bool PopupManager::Register(const std::string& id, Popup& popup) {
    if (GetPopupById(id)) {
        Log::Error("a popup with id \"" + id + "\" is already registered; the second is ignored");
        return false;
    }
    popup.popupId = id;
    popupInfos.push_back({id, &popup});
    popup.onHiding.AddListener([this](Popup& p) { OnPopupHiding(p); });
    if (initialized_) popup.Initialize();
    return true;
}

void PopupManager::Start() {
    activePopups.clear();
    initialized_ = true;
    for (PopupInfo& info : popupInfos) info.popup->Initialize();
    if (ModalQueue* queue = ModalQueue::Get()) queue->AddBusyCheck([this] { return !activePopups.empty(); });
}

void PopupManager::Queue(const std::string& id, PopupValues inData, PopupClosed popupClosed, bool first) {
    if (!GetPopupById(id)) {
        Log::Error("no popup with id \"" + id + "\" to queue");
        return;
    }
    ModalQueue* queue = ModalQueue::Get();
    if (!queue) return;
    queue->Enqueue(
        id,
        [this, id, inData = std::move(inData), popupClosed = std::move(popupClosed)] { Show(id, inData, popupClosed); },
        first);
}

Popup* PopupManager::GetPopupById(const std::string& id) const {
    for (const PopupInfo& info : popupInfos)
        if (info.popupId == id) return info.popup;
    return nullptr;
}

bool PopupManager::Show(const std::string& id, PopupValues inData, PopupClosed popupClosed) {
    Popup* popup = GetPopupById(id);
    if (!popup) {
        Log::Error("no popup with id \"" + id + "\"");
        return false;
    }
    if (std::find(activePopups.begin(), activePopups.end(), popup) == activePopups.end())
        activePopups.push_back(popup);
    popup->Show(std::move(inData), std::move(popupClosed));
    return true;
}

bool PopupManager::CloseActivePopup() {
    if (activePopups.empty()) return false;
    Popup* top = activePopups.back();
    if (top->CanAndroidBackClosePopup()) top->Hide(true);
    return true;
}

void PopupManager::OnPopupHiding(Popup& popup) {
    auto it = std::find(activePopups.rbegin(), activePopups.rend(), &popup);
    if (it != activePopups.rend()) activePopups.erase(std::next(it).base());
}

std::vector<std::string> PopupManager::ActivePopupIds() const {
    std::vector<std::string> ids;
    for (const Popup* p : activePopups) ids.push_back(p->popupId);
    return ids;
}

}  // namespace brenvik
