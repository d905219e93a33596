/*
 * Plays a sound whenever the button on the same object is clicked; without a Button there, only
 * direct PlaySound calls are heard.
 */
#include "playfield/button_sound.h"

#include "core/game_controller.h"
#include "platform/button.h"
#include "platform/game_object.h"

namespace brenvik {

void ButtonSound::Awake() {
    if (Button* button = gameObject().GetComponent<Button>()) button->onClick.AddListener([this] { PlaySound(); });
}

void ButtonSound::PlaySound() {
    GameController* gc = GameController::Instance();
    // Looked up at each click, so a player set later is used.
    if (gc && gc->soundPlayer) gc->soundPlayer->Play(soundId);
}

}  // namespace brenvik
