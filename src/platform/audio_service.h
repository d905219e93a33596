#pragma once
// What the engine's widgets need from the game's sound player: play a named sound once. The
// sound player implements it; the widget factory is given one so that buttons click without
// knowing which component plays the sound.
#include <string>

namespace brenvik {

class IAudioService {
public:
    virtual ~IAudioService() = default;
    // Plays soundName once; an unknown name or effects switched off stay silent.
    virtual void Play(const std::string& soundName) = 0;
};

}  // namespace brenvik
