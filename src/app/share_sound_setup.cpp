#include "app/share_sound_setup.h"

#include "app/script_driver.h"
#include "core/game_controller.h"
#include "platform/scene.h"
#include "platform/share_sheet.h"
#include "playfield/ui_factory.h"
#include "shell/share_panel.h"
#include "shell/shell_links.h"
#include "shell/sound_config.h"
#include "shell/sound_manager.h"

namespace brenvik {

ShareAndSound AddShareAndSound(GameObject& parent, GameObject& panelLayer, GameController& gc,
                               const AssetRoots& roots, unsigned seed) {
    ShareAndSound out;
    GameObject& soundObject = parent.scene().CreateObject("SoundManager", &parent);
    soundObject.SetActive(false);
    SoundManager& sound = soundObject.AddComponent<SoundManager>();
    sound.soundInfos = LoadSoundInfos(roots);
    soundObject.SetActive(true);
    out.sound = &sound;

    SharePanel& share = BuildSharePanel(panelLayer);
    if (seed) share.SetSeed(seed);
    ShellLinks links = ShellLinks::Load(roots);
    share.playStoreLink = links.playStoreLink;
    share.appStoreLink = links.appStoreLink;
    out.share = &share;

    gc.soundPlayer = &sound;
    Ui::SetAudioService(&sound);
    gc.shareStep = &share;
    return out;
}

void RegisterShareAndSoundCommands(ScriptDriver& driver) {
    driver.AddStateWriter([](Json& state) {
        Scene* scene = Scene::Current();
        // Without a current scene neither key is written, sound included.
        if (!scene) return;
        if (SharePanel* panel = scene->FindObjectOfType<SharePanel>(true)) {
            Json share = Json::object();
            share["open"] = panel->isOpen();
            share["heading"] = panel->heading();
            share["question"] = panel->question();
            share["tiles"] = panel->tiles();
            // JSON null while the panel has no picture path.
            share["picture"] = panel->ssFilePath().empty() ? Json() : Json(panel->ssFilePath().string());
            Json shares = Json::array();
            for (const ShareRecord& r : ShareSheet::Shared().shares())
                shares.push_back({{"file", r.file.string()}, {"subject", r.subject}, {"text", r.text}});
            share["shares"] = std::move(shares);
            state["share"] = std::move(share);
        }
        if (SoundManager* sound = SoundManager::Instance()) {
            state["sound"] = {{"music", sound->IsMusicOn()},
                              {"effects", sound->IsSoundEffectsOn()},
                              {"looping", sound->LoopingIds()},
                              {"played", sound->TakePlayedIds()}};
        }
    });
}

}  // namespace brenvik
