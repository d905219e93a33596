/*
 * Drives one clip's life on the game clock: Play resets the source, then StartNow runs at once or
 * from a timer and notes when the clip will end. isPlaying answers from those flags and times and
 * does not ask the mixer.
 */
#include "platform/audio_source.h"

#include "platform/audio.h"
#include "platform/scene.h"

namespace brenvik {

void AudioSource::Play(double delay) {
    Stop();
    // Makes isPlaying true during the delay as well.
    pending_ = true;
    if (delay > 0)
        delayTimer_ = Invoke([this] { StartNow(); }, delay);
    else
        StartNow();
}

void AudioSource::StartNow() {
    delayTimer_ = 0;
    pending_ = false;
    started_ = true;
    Audio& audio = Audio::Shared();
    channel_ = audio.PlayClip(clipPath, loop, volume);
    // A 1.5-second clip started at time 5 ends at 6.5. A loop's end time goes unused while loop
    // stays set.
    endsAt_ = scene().clock().time() + (loop ? 0 : audio.ClipSeconds(clipPath));
}

void AudioSource::Stop() {
    if (delayTimer_) CancelInvoke(delayTimer_);
    delayTimer_ = 0;
    pending_ = false;
    // A finished one-shot's channel may already carry another sound: leave it alone.
    if (channel_ >= 0 && (loop || scene().clock().time() < endsAt_))
        Audio::Shared().StopChannel(channel_, clipPath);
    channel_ = -1;
    started_ = false;
}

bool AudioSource::isPlaying() const {
    if (pending_) return true;
    if (!started_) return false;
    if (loop) return true;
    return scene().clock().time() < endsAt_;
}

}  // namespace brenvik
