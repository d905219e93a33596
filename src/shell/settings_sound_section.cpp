// The settings popup's sound switches (music, effects) and its privacy-policy and review
// buttons. A switch change takes effect at once and is saved with the next game save.
#include "platform/asset_paths.h"
#include "platform/button.h"
#include "platform/toggle.h"
#include "platform/url_opener.h"
#include "playfield/accessibility_section.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/settings_popup.h"
#include "shell/shell_links.h"
#include "shell/sound_manager.h"

namespace brenvik {
namespace {

using SoundType = SoundManager::SoundType;

// Shows the sound player's switches each time the popup opens (they may have changed since
// the popup was built, e.g. from a restored save).
class SoundSwitches : public Component {
public:
    Toggle* music = nullptr;
    Toggle* effects = nullptr;
    void OnEnable() override {
        SoundManager* sm = SoundManager::Instance();
        if (!sm) return;
        if (music) music->SetIsOn(sm->IsMusicOn());
        if (effects) effects->SetIsOn(sm->IsSoundEffectsOn());
    }
};

void SetSwitch(SoundType type, bool on) {
    if (SoundManager* sm = SoundManager::Instance()) sm->SetSoundTypeOnOff(type, on);
}

void BuildSoundSection(GameObject& body) {
    SoundManager* sm = SoundManager::Instance();
    auto& sync = body.AddComponent<SoundSwitches>();
    sync.music = &MakeSettingsSwitchRow(body, "MusicToggle", "Music", -55, sm && sm->IsMusicOn(),
                                        [](bool on) { SetSwitch(SoundType::Music, on); });
    sync.effects = &MakeSettingsSwitchRow(body, "SoundToggle", "Sound effects", -165,
                                          !sm || sm->IsSoundEffectsOn(),
                                          [](bool on) { SetSwitch(SoundType::SoundEffect, on); });
}

void BuildLinksSection(GameObject& body) {
    const ShellLinks links = ShellLinks::Load(AssetPaths::Roots());
    Button& privacy = Ui::MakeButton(body, "PrivacyButton", "Privacy policy", {0.5f, 0.5f}, {-190, 0},
                                     {350, 110}, kTheme.button.link, 40);
    Button& review = Ui::MakeButton(body, "ReviewButton", "Rate Brenvik", {0.5f, 0.5f}, {190, 0}, {350, 110},
                                    kTheme.button.link, 40);
    privacy.onClick.AddListener([url = links.privacyPolicyUrl] { UrlOpener::Open(url); });
    review.onClick.AddListener([url = links.reviewUrl] { UrlOpener::Open(url); });
}

const bool kSound = SettingsPopup::AddSection({"sound", 10, "Sound", 220, BuildSoundSection});
const bool kLinks = SettingsPopup::AddSection({"links", 90, "", 130, BuildLinksSection});

}  // namespace
}  // namespace brenvik
