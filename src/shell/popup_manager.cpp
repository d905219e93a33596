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
    // A popup registered after Start is initialized here; earlier ones wait for the loop in Start.
    if (initialized_) popup.Initialize();
    return true;
}

void PopupManager::Start() {
    activePopups.clear();
    initialized_ = true;
    for (PopupInfo& info : popupInfos) info.popup->Initialize();
    if (ModalQueue* queue = ModalQueue::Get()) queue->AddBusyCheck([this] { return !activePopups.empty(); });
}

namespace {

// The popup under the request's id when it takes the request's payload; logs why not.
Popup* Taker(const PopupManager& pm, const PopupRequest& request, const char* what) {
    Popup* popup = pm.GetPopupById(request.id);
    if (!popup) {
        Log::Error(std::string("no popup with id \"") + request.id + "\"" + what);
        return nullptr;
    }
    if (!popup->Takes(request.payload.type())) {
        Log::Error("popup \"" + request.id + "\" does not open with the data it was given");
        return nullptr;
    }
    return popup;
}

}  // namespace

void PopupManager::Enqueue(PopupRequest request, bool first) {
    if (!Taker(*this, request, " to queue")) return;
    ModalQueue* queue = ModalQueue::Get();
    if (!queue) return;
    const std::string id = request.id;
    queue->Enqueue(id, [this, request = std::move(request)] { Open(request); }, first);
}

Popup* PopupManager::GetPopupById(const std::string& id) const {
    for (const PopupInfo& info : popupInfos)
        if (info.popupId == id) return info.popup;
    return nullptr;
}

void PopupManager::MarkOpen(Popup& popup) {
    if (std::find(activePopups.begin(), activePopups.end(), &popup) == activePopups.end())
        activePopups.push_back(&popup);
}

bool PopupManager::Open(PopupRequest request) {
    Popup* popup = Taker(*this, request, "");
    if (!popup) return false;
    MarkOpen(*popup);
    return popup->Open(request);
}

bool PopupManager::OpenWithNumbers(const std::string& id, const std::vector<int>& numbers) {
    Popup* popup = GetPopupById(id);
    if (!popup) {
        Log::Error("no popup with id \"" + id + "\"");
        return false;
    }
    MarkOpen(*popup);
    popup->OpenWithNumbers(numbers);
    return true;
}

bool PopupManager::CloseActivePopup() {
    if (activePopups.empty()) return false;
    Popup* top = activePopups.back();
    if (top->CanAndroidBackClosePopup()) top->Cancel();
    return true;
}

void PopupManager::OnPopupHiding(Popup& popup) {
    auto it = std::find(activePopups.rbegin(), activePopups.rend(), &popup);
    // base() of a reverse iterator points one element past it, hence the std::next: for the last
    // entry, it.base() is end() and std::next(it).base() is that entry.
    if (it != activePopups.rend()) activePopups.erase(std::next(it).base());
}

std::vector<std::string> PopupManager::ActivePopupIds() const {
    std::vector<std::string> ids;
    for (const Popup* p : activePopups) ids.push_back(p->popupId);
    return ids;
}

}  // namespace brenvik
