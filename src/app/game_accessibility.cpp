/*
 * Restyles the game screen when the accessibility options change. Start applies the shade and
 * subscribes; each later change also sets up the running level's board and wheel again.
 */
#include "app/game_accessibility.h"

#include "core/game_controller.h"
#include "platform/image.h"
#include "playfield/letter_wheel.h"
#include "playfield/word_board.h"

namespace brenvik {
namespace {
constexpr Color kShade{0.02f, 0.04f, 0.12f, 0.35f};
constexpr Color kShadeHighContrast{0.01f, 0.02f, 0.06f, 0.82f};
}  // namespace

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
    if (shade) shade->color = o.highContrast ? kShadeHighContrast : kShade;
    GameController* gc = GameController::Instance();
    if (!rebuildLevel || !gc || !gc->CurrentActiveLevel) return;
    ActiveLevel& level = *gc->CurrentActiveLevel;
    // Only the board that shows this type of level is set up again.
    WordBoard* board = level.levelData->LevelType() == LevelData::Type::Grid ? grid : list;
    if (board) board->Setup(level);
    if (wheel) wheel->Setup(level);
}

}  // namespace brenvik
