/*
 * Listens for failed saves and shows their text on the panel, with one pending task to hide it
 * again.
 */
#include "playfield/save_failure_notice.h"

#include "core/save_manager.h"

namespace brenvik {

void SaveFailureNotice::Start() {
    if (SaveManager* sm = SaveManager::Instance())
        listener_ = sm->OnSaveFailed.AddListener([this](const std::string& text) { Show(text); });
}

void SaveFailureNotice::OnDestroy() {
    // Zero means Start found no save manager or has not run.
    if (!listener_) return;
    if (SaveManager* sm = SaveManager::Instance()) sm->OnSaveFailed.RemoveListener(listener_);
}

std::string SaveFailureNotice::Shown() const {
    return panel && panel->activeSelf() && label ? label->text : std::string();
}

void SaveFailureNotice::Show(const std::string& text) {
    if (!panel) return;
    if (label) label->text = text;
    panel->SetActive(true);
    // Restarts the countdown: texts shown at 0 and 3 seconds hide at 7, not 4.
    if (hideTask_) CancelInvoke(hideTask_);
    hideTask_ = Invoke(
        [this] {
            // Cleared so that a later Show does not cancel a task that has already run.
            hideTask_ = 0;
            panel->SetActive(false);
        },
        kShowSeconds);
}

}  // namespace brenvik
