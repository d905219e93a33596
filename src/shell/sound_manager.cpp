#include "shell/sound_manager.h"

#include <algorithm>

#include "core/save_manager.h"
#include "platform/audio_source.h"
#include "platform/scene.h"
#include "playfield/ui_factory.h"

namespace brenvik {

void SoundManager::OnAwake() {
    // A duplicate instance neither registers nor loads; its registered_ stays false, so
    // OnDestroyed leaves the save manager alone.
    if (Instance() != this) return;
    SaveManager* sm = SaveManager::Instance();
    if (!sm) return;
    sm->Register(this);
    registered_ = true;
    std::optional<Json> record = sm->LoadSave(*this);
    if (!record || !record->is_object()) return;
    // A member of another type keeps its default rather than flipping the switch.
    if (auto it = record->find("is_music_on"); it != record->end() && it->is_boolean())
        isMusicOn_ = it->get<bool>();
    if (auto it = record->find("is_sound_effects_on"); it != record->end() && it->is_boolean())
        isSoundEffectsOn_ = it->get<bool>();
}

void SoundManager::OnDestroyed() {
    Ui::ForgetAudioService(this);
    if (registered_)
        if (SaveManager* sm = SaveManager::Instance()) sm->Unregister(this);
    registered_ = false;
}

Json SoundManager::Save() {
    Json out = Json::object();
    out["is_music_on"] = isMusicOn_;
    out["is_sound_effects_on"] = isSoundEffectsOn_;
    return out;
}

void SoundManager::Start() {
    PlayAtStart(SoundType::Music);
    PlayAtStart(SoundType::SoundEffect);
}

// An unknown id or a switched-off type returns without a trace: nothing is queued for when the
// switch comes back on.
void SoundManager::Play(const std::string& id, bool loop, float playDelay) {
    auto info = std::find_if(soundInfos.begin(), soundInfos.end(),
                             [&](const SoundInfo& s) { return s.id == id; });
    if (info == soundInfos.end()) return;
    if (!SwitchFor(info->type)) return;

    GameObject& obj = scene().CreateObject("sound_" + id, &gameObject());
    AudioSource& source = obj.AddComponent<AudioSource>();
    source.clipPath = info->audioClip;
    source.loop = loop;
    source.volume = info->clipVolume;
    // A negative delay becomes 0, so -0.5 starts at once.
    source.Play(playDelay > 0 ? playDelay : 0);
    (loop ? loopingAudioSources : playingAudioSources).push_back({*info, &source});
    if (!loop) playedSinceLastTake_.push_back(id);
}

// Survivors move to the front in their old order; the tail is stopped, destroyed and then erased,
// so neither list keeps a pointer to a destroyed source.
template <class Pred>
void SoundManager::StopWhere(Pred pred) {
    for (auto* list : {&playingAudioSources, &loopingAudioSources}) {
        auto stopped = std::stable_partition(list->begin(), list->end(),
                                             [&](const PlayingSound& p) { return !pred(p.soundInfo); });
        for (auto it = stopped; it != list->end(); ++it) {
            it->audioSource->Stop();
            GameObject::Destroy(&it->audioSource->gameObject());
        }
        list->erase(stopped, list->end());
    }
}

void SoundManager::Stop(const std::string& id) {
    StopWhere([&](const SoundInfo& s) { return s.id == id; });
}

void SoundManager::Stop(SoundType type) {
    StopWhere([&](const SoundInfo& s) { return s.type == type; });
}

void SoundManager::SetSoundTypeOnOff(SoundType type, bool isOn) {
    bool& value = SwitchFor(type);
    // Without this return, switching on twice would layer a second set of loops over the first.
    if (value == isOn) return;
    // Must be set before PlayAtStart, because Play tests the switch.
    value = isOn;
    if (isOn)
        PlayAtStart(type);
    else
        Stop(type);
}

void SoundManager::PlayAtStart(SoundType type) {
    for (const SoundInfo& info : soundInfos)
        if (info.type == type && info.playAndLoopOnStart) Play(info.id, true, 0);
}

void SoundManager::Update() {
    auto finished = std::stable_partition(playingAudioSources.begin(), playingAudioSources.end(),
                                          [](const PlayingSound& p) { return p.audioSource->isPlaying(); });
    for (auto it = finished; it != playingAudioSources.end(); ++it)
        GameObject::Destroy(&it->audioSource->gameObject());
    playingAudioSources.erase(finished, playingAudioSources.end());
}

std::vector<std::string> SoundManager::TakePlayedIds() {
    std::vector<std::string> out;
    // The swap leaves the member empty, so an id is handed out once per play.
    out.swap(playedSinceLastTake_);
    return out;
}

std::vector<std::string> SoundManager::LoopingIds() const {
    std::vector<std::string> out;
    for (const PlayingSound& p : loopingAudioSources) out.push_back(p.soundInfo.id);
    return out;
}

}  // namespace brenvik
