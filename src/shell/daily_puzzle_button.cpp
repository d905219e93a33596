#include "shell/daily_puzzle_button.h"

#include "online/daily_puzzle.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/shell_ui.h"

namespace brenvik {

DailyPuzzleButton& DailyPuzzleButton::Build(GameObject& parent, Vector2 position, Vector2 size) {
    Button& button = Ui::MakeButton(parent, "DailyPuzzleButton", "DAILY PUZZLE", {0.5f, 0.5f}, position, size,
                                    kTheme.list.dailyAvailable, 58);
    button.onClick.AddListener([] {
        if (DailyPuzzle* daily = DailyPuzzle::Instance()) daily->OnDailyPuzzleScreenPlayClicked();
    });
    auto& view = button.gameObject().AddComponent<DailyPuzzleButton>();
    view.panel = button.gameObject().GetComponent<Image>();
    view.doneIcon = &ShellUi::MakeCheckIcon(button.gameObject(), "DoneIcon", {1, 0.5f}, {-70, 0}, 84);
    view.doneIcon->SetActive(false);
    return view;
}

void DailyPuzzleButton::Update() {
    DailyPuzzle* daily = DailyPuzzle::Instance();
    const int look = !daily || !daily->isDataExist ? 0 : daily->IsCompleted() ? 2 : 1;
    if (look == shown_) return;
    shown_ = look;
    if (panel) panel->color = look == 0 ? kTheme.list.dailyNone : kTheme.list.dailyAvailable;
    if (doneIcon) doneIcon->SetActive(look == 2);
}

}  // namespace brenvik
