#pragma once
// Sound output. Open() tries the machine's audio device, then SDL's silent "dummy" driver;
// when both fail every call does nothing, so the game runs the same with or without sound.
#include <map>
#include <memory>
#include <string>

namespace brenvik {

class Audio {
public:
    static Audio& Shared();
    ~Audio();

    // Idempotent. Returns true when a device (real or dummy) is open.
    bool Open();
    void Close();
    bool isOpen() const { return open_; }
    bool isSilent() const { return !open_; }

    // Loads (once, cached by path) and plays a short effect; false when it cannot play.
    bool PlayEffect(const std::string& path, float volume = 1.0f);
    // Starts looping music from a file, replacing any music playing.
    bool PlayMusic(const std::string& path, float volume = 1.0f);
    void StopMusic();
    bool isMusicPlaying() const;
    void StopAll();
    int effectsPlayed() const { return effectsPlayed_; }

private:
    Audio() = default;
    bool open_ = false;
    int effectsPlayed_ = 0;
    struct Chunks;
    std::unique_ptr<Chunks> chunks_;
};

}  // namespace brenvik
