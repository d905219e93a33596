#pragma once
// One sound player: plays a clip once or looping, after an optional delay, on its own mixing
// channel. A one-shot counts as playing until its clip's length has passed on the game clock,
// so "has it finished?" is the same answer in a window, headless and under test, with or
// without an audio device.
#include <string>

#include "platform/game_object.h"

namespace brenvik {

class AudioSource : public Component {
public:
    std::string clipPath;  // file of the clip
    bool loop = false;
    float volume = 1.0f;

    // Starts at once (delay <= 0) or after delay seconds of game time.
    void Play(double delay = 0);
    void Stop();
    // True from Play until Stop, or for a one-shot until its clip has ended.
    bool isPlaying() const;

    void OnDestroy() override { Stop(); }

private:
    void StartNow();

    int channel_ = -1;
    bool started_ = false;
    bool pending_ = false;
    double endsAt_ = 0;  // game time a one-shot ends
    TaskId delayTimer_ = 0;
};

}  // namespace brenvik
