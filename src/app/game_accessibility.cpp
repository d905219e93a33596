#include "app/game_accessibility.h"

#include "core/game_controller.h"
#include "platform/image.h"
#include "playfield/letter_wheel.h"
#include "playfield/theme.h"
#include "playfield/word_board.h"

namespace brenvik {
void GameAccessibility::Start() {
    Restyle(Accessibility::Current(), false);
    listener_ = Accessibility::onChanged().AddListener(
        [this](const AccessibilityOptions& o) { Restyle(o, true); });
}

void GameAccessibility::OnDestroy() {
    // The listener captures this, so it has to go before the component does. An id of 0 means that
    // none was added.
    if (listener_) Accessibility::onChanged().RemoveListener(listener_);
    listener_ = 0;
}

void GameAccessibility::Restyle(const AccessibilityOptions& o, bool rebuildLevel) {
    if (shade) shade->color = o.highContrast ? kTheme.screen.shadeHighContrast : kTheme.screen.shade;
    GameController* gc = GameController::Instance();
    if (!rebuildLevel || !gc || !gc->CurrentActiveLevel()) return;
    ActiveLevel& level = *gc->CurrentActiveLevel();
    WordBoard* board = level.levelData->LevelType() == LevelData::Type::Grid ? grid : list;
    if (board) board->Setup(level);
    if (wheel) wheel->Setup(level);
}

}  // namespace brenvik
