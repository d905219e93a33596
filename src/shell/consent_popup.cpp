// The consent popup ("consent"): asks once whether ads may be personalised. Either answer
// lets ads start (SetConsentStatus 1 or 0) and is kept in the save file. The back key closes
// it without an answer: no ads this session, and the question comes again at the next start.
#include "platform/button.h"
#include "playfield/popup.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/mobile_ads_manager.h"
#include "shell/shell_registry.h"
#include "shell/shell_ui.h"

namespace brenvik {
namespace {

class ConsentPopup : public PopupOf<NoPayload, ConsentStatus> {};

Popup& BuildConsentPopup(GameObject& layer, ShellLayers&) {
    const Vector2 size{900, 820};  // the question, then its two answers close under it
    ShellUi::PopupParts parts = ShellUi::MakePopupFrame(layer, "consent", size);
    GameObject& card = *parts.card;
    ShellUi::MakeCardTitle(card, "Your privacy");
    ShellUi::MakeCardLine(card, "Message",
                          "Brenvik is free to play thanks to ads. May we use data about how you play to "
                          "show ads that suit you? You can play either way.",
                          size.y / 2 - 330, 42, 300);
    auto& popup = parts.root->AddComponent<ConsentPopup>();
    popup.animContainer = &card.transform();
    auto answer = [&popup](int status) {
        return [&popup, status] {
            popup.Close(status);
            if (MobileAdsManager* ads = MobileAdsManager::Instance()) ads->SetConsentStatus(status);
        };
    };
    Ui::MakeButton(card, "ConsentYesButton", "YES, SUIT ME", {0.5f, 0}, {0, 280}, {640, 130}, kTheme.button.go, 48)
        .onClick.AddListener(answer(1));
    Ui::MakeButton(card, "ConsentNoButton", "NO, GENERAL ADS", {0.5f, 0}, {0, 120}, {640, 130},
                   kTheme.button.accent, 48)
        .onClick.AddListener(answer(0));
    parts.root->SetActive(false);
    return popup;
}

const bool kRegistered = ShellRegistry::AddPopup({"consent", 60, BuildConsentPopup});

}  // namespace
}  // namespace brenvik
