/*
 * Plays effects and music through SDL_mixer. Open must succeed before anything plays; until then
 * the other methods return early, which also protects chunks_, created by the first Open. Effects
 * are loaded once per path and stay cached until Close, while music has a single slot that is
 * freed on each change. PlayEffect goes through PlayClip, which hands back the mixer channel that
 * StopChannel later needs.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>

#include "platform/log.h"

namespace brenvik {

// Owns the mixer's objects: each effect and the current music must be freed before the mixer
// closes.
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
            // Undoes the initialisation above, so a failed attempt leaves no audio subsystem
            // behind and the second attempt starts afresh with the other driver.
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
    // Playback stops before the chunks are freed, since the channels would otherwise still be
    // using them.
    StopAll();
    for (auto& [path, chunk] : chunks_->effects) Mix_FreeChunk(chunk);
    chunks_->effects.clear();
    if (chunks_->music) Mix_FreeMusic(chunks_->music);
    chunks_->music = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

// Returns a pointer that the cache owns. A failed load is not cached, so the next request tries
// the file again.
Mix_Chunk* Audio::LoadChunk(const std::string& path) {
    if (!open_) return nullptr;
    auto it = chunks_->effects.find(path);
    if (it != chunks_->effects.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Warning("cannot load sound " + path + ": " + Mix_GetError());
        return nullptr;
    }
    chunks_->effects.emplace(path, chunk);
    return chunk;
}

bool Audio::PlayEffect(const std::string& path, float volume) {
    return PlayClip(path, false, volume) >= 0;
}

int Audio::PlayClip(const std::string& path, bool loop, float volume) {
    Mix_Chunk* chunk = LoadChunk(path);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: make room rather than drop the newest sound.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) + 8);
        // Passing -1 only reads the channel count, so 16 channels have just become 24 and the
        // retry can find a free one.
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return -1;
    }
    // The channel is known only once the sound has started, so its volume is set afterwards. A
    // volume of 0.5 gives 64 of the mixer's 128 steps.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    ++effectsPlayed_;
    return channel;
}

void Audio::StopChannel(int channel, const std::string& path) {
    if (!open_ || channel < 0) return;
    auto it = chunks_->effects.find(path);
    // Channels are reused, so the chunk is compared first; otherwise a late stop could cut off a
    // different sound.
    if (it != chunks_->effects.end() && Mix_GetChunk(channel) == it->second) Mix_HaltChannel(channel);
}

double Audio::ClipSeconds(const std::string& path) {
    Mix_Chunk* chunk = LoadChunk(path);
    if (!chunk) return 0;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0) return 0;
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    // The mixer converts chunks to the output format on loading, so the byte length is divided by
    // the output's byte rate. At 44100 Hz, two channels and 16 bits, 176400 bytes last one second.
    return static_cast<double>(chunk->alen) / (static_cast<double>(rate) * channels * bytesPerSample);
}

bool Audio::PlayMusic(const std::string& path, float volume) {
    if (!open_) return false;
    // The old music is freed before the new file is tried, so a failed load leaves silence.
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
