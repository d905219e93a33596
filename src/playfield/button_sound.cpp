#include "playfield/button_sound.h"

#include "platform/audio_service.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "playfield/ui_factory.h"

namespace brenvik {

void ButtonSound::Awake() {
    if (Button* button = gameObject().GetComponent<Button>()) button->onClick.AddListener([this] { PlaySound(); });
}

void ButtonSound::PlaySound() {
    if (IAudioService* audio = Ui::AudioService()) audio->Play(soundId);
}

}  // namespace brenvik
