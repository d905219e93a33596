#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "platform/log.h"

namespace brenvik {

struct Audio::Chunks {
    std::map<std::string, Mix_Chunk*> effects;
    Mix_Music* music = nullptr;
};

Audio& Audio::Shared() {
    static Audio audio;
    return audio;
}

Audio::~Audio() { Close(); }

bool Audio::Open() {
    if (open_) return true;
    if (!chunks_) chunks_ = std::make_unique<Chunks>();
    auto tryOpen = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    if (tryOpen()) {
        open_ = true;
    } else {
        Log::Info(std::string("no audio device (") + Mix_GetError() + "); using the silent driver");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = tryOpen();
        if (!open_) Log::Warning(std::string("audio unavailable: ") + Mix_GetError());
    }
    if (open_) Mix_AllocateChannels(16);
    return open_;
}

void Audio::Close() {
    if (!open_) return;
    StopAll();
    for (auto& [path, chunk] : chunks_->effects) Mix_FreeChunk(chunk);
    chunks_->effects.clear();
    if (chunks_->music) Mix_FreeMusic(chunks_->music);
    chunks_->music = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

bool Audio::PlayEffect(const std::string& path, float volume) {
    if (!open_) return false;
    Mix_Chunk*& chunk = chunks_->effects[path];
    if (!chunk) chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Warning("cannot load sound " + path + ": " + Mix_GetError());
        chunks_->effects.erase(path);
        return false;
    }
    Mix_VolumeChunk(chunk, static_cast<int>(volume * MIX_MAX_VOLUME));
    if (Mix_PlayChannel(-1, chunk, 0) < 0) return false;
    ++effectsPlayed_;
    return true;
}

bool Audio::PlayMusic(const std::string& path, float volume) {
    if (!open_) return false;
    StopMusic();
    chunks_->music = Mix_LoadMUS(path.c_str());
    if (!chunks_->music) {
        Log::Warning("cannot load music " + path + ": " + Mix_GetError());
        return false;
    }
    Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
    return Mix_PlayMusic(chunks_->music, -1) == 0;
}

void Audio::StopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    if (chunks_->music) Mix_FreeMusic(chunks_->music);
    chunks_->music = nullptr;
}

bool Audio::isMusicPlaying() const { return open_ && Mix_PlayingMusic(); }

void Audio::StopAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

}  // namespace brenvik
