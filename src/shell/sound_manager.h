#pragma once
// The single-instance sound player: named sounds (effects and music), played once or looping,
// and the two switches (music, effects) kept in the save file under "sound_manager".
//
// Every play makes a child object "sound_<id>" with its own AudioSource, so plays of one id
// overlap; finished one-shots are destroyed on the next frame, looping ones only by Stop or a
// switch. Without a stored record music is off and effects are on. Works silently without an
// audio device. Main thread only.
#include <string>
#include <vector>

#include "core/game_views.h"
#include "core/saveable.h"
#include "platform/singleton_component.h"

namespace brenvik {

class AudioSource;

class SoundManager : public SingletonComponent<SoundManager>, public ISaveable, public ISoundPlayer {
public:
    enum class SoundType { SoundEffect = 0, Music = 1 };

    struct SoundInfo {
        std::string id;
        std::string audioClip;  // file of the clip
        SoundType type = SoundType::SoundEffect;
        bool playAndLoopOnStart = false;
        float clipVolume = 1.0f;
    };
    struct PlayingSound {
        SoundInfo soundInfo;
        AudioSource* audioSource = nullptr;
    };

    // Configured before the object becomes active.
    std::vector<SoundInfo> soundInfos;

    std::vector<PlayingSound> playingAudioSources;
    std::vector<PlayingSound> loopingAudioSources;

    bool IsMusicOn() const { return isMusicOn_; }
    bool IsSoundEffectsOn() const { return isSoundEffectsOn_; }

    void Play(const std::string& id) override { Play(id, false, 0); }
    void Play(const std::string& id, bool loop, float playDelay);
    void Stop(const std::string& id);
    void Stop(SoundType type);
    void SetSoundTypeOnOff(SoundType type, bool isOn);
    void PlayAtStart(SoundType type);

    // Ids of the one-shots started since the last call (for the driver's state).
    std::vector<std::string> TakePlayedIds();
    std::vector<std::string> LoopingIds() const;

    // ISaveable
    std::string SaveId() const override { return "sound_manager"; }
    Json Save() override;

    void Start() override;
    void Update() override;

protected:
    void OnAwake() override;
    void OnDestroyed() override;

private:
    bool& SwitchFor(SoundType type) { return type == SoundType::Music ? isMusicOn_ : isSoundEffectsOn_; }
    template <class Pred>
    void StopWhere(Pred pred);

    bool isMusicOn_ = false;
    bool isSoundEffectsOn_ = true;
    bool registered_ = false;
    std::vector<std::string> playedSinceLastTake_;
};

}  // namespace brenvik
