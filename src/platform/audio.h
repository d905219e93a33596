#pragma once
// Sound output. Open() tries the machine's audio device, then SDL's silent "dummy" driver;
// when both fail every call does nothing, so the game runs the same with or without sound.
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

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

    // A clip on its own mixing channel, so plays of one clip overlap and each stops alone.
    // Returns the channel, or -1 when nothing plays (no device, unreadable file).
    int PlayClip(const std::string& path, bool loop, float volume);
    // Stops the channel when it still plays that clip.
    void StopChannel(int channel, const std::string& path);
    // Length of a clip in seconds (loaded once, cached); 0 when it cannot be read or there is
    // no device. Used to know when a one-shot has ended on the game clock.
    double ClipSeconds(const std::string& path);

private:
    Audio() = default;
    Mix_Chunk* LoadChunk(const std::string& path);
    bool open_ = false;
    int effectsPlayed_ = 0;
    struct Chunks;
    std::unique_ptr<Chunks> chunks_;
};

}  // namespace brenvik
