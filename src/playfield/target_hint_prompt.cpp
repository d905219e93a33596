#include "playfield/target_hint_prompt.h"

#include <algorithm>

#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_factory.h"
#include "playfield/word_board.h"

namespace brenvik {
namespace {
constexpr const char* kPulseId = "target-pulse";
}  // namespace

GameObject& TargetHintPrompt::BuildPrompt(GameObject& parent) {
    GameObject& pill = Ui::MakeRect(parent, "TargetHintPrompt", {0.5f, 0.5f}, {0, 0}, {760, 100});
    Ui::MakePanel(pill, kTheme.play.prompt, 50).raycastTarget = false;
    Ui::MakeText(pill, "Text", "Tap a tile to reveal its letter", 44, Color::White());
    pill.SetActive(false);
    return pill;
}

void TargetHintPrompt::StopPulse(const Pulse& p) {
    UIAnimation::StopAllById(p.cell->gameObject(), kPulseId);
    // The animation is stopped first, so that it cannot write over the restored colour.
    if (auto* slot = p.cell->gameObject().GetComponent<Image>()) slot->color = p.rest;
}

void TargetHintPrompt::StopAll() {
    for (const Pulse& p : pulses_) StopPulse(p);
    pulses_.clear();
    pulsing_.clear();
    pulsingBoard_ = nullptr;
}

void TargetHintPrompt::Update() {
    const bool on = selecting && selecting();
    if (prompt && prompt->activeSelf() != on) prompt->SetActive(on);
    WordBoard* b = on && board ? board() : nullptr;
    if (!b || b != pulsingBoard_) StopAll();
    if (!b) return;
    pulsingBoard_ = b;

    // The tiles that may be chosen now: hidden letters.
    std::vector<WordBoardCell*> wanted;
    for (WordBoardCell* cell : b->Cells())
        if (cell->CurrentState == WordBoardCell::State::Blank && cell->gameObject().activeInHierarchy())
            wanted.push_back(cell);
    if (wanted == pulsing_) return;

    std::vector<Pulse> kept;
    for (const Pulse& p : pulses_)
        if (std::find(wanted.begin(), wanted.end(), p.cell) != wanted.end())
            kept.push_back(p);
        else
            StopPulse(p);
    for (WordBoardCell* cell : wanted) {
        if (std::any_of(kept.begin(), kept.end(), [cell](const Pulse& p) { return p.cell == cell; })) continue;
        auto* slot = cell->gameObject().GetComponent<Image>();
        if (!slot) continue;
        kept.push_back({cell, slot->color});
        UIAnimation& pulse = UIAnimation::Color(*slot, slot->color, kTheme.play.pulse, kPulseDuration);
        pulse.id = kPulseId;
        pulse.loopType = UIAnimation::LoopType::Reverse;
        pulse.style = UIAnimation::Style::EaseOut;
        pulse.startDelay = 0;
        pulse.Play();
    }
    pulses_ = std::move(kept);
    pulsing_ = std::move(wanted);
}

void TargetHintPrompt::OnDisable() {
    StopAll();
    if (prompt) prompt->SetActive(false);
}

}  // namespace brenvik
