#pragma once
// The level's celebration, sitting between the game controller and what it opens:
//   the share step opened by a solved board waits while a wave runs over the board, then
//   fades in (the help button's opening is passed through untouched);
//   when "level_complete" opens, confetti bursts over it and, for the last level of a
//   category or pack, a ribbon across the card's top says which one was finished;
//   when it closes with PlayNext, the next level's board and wheel make their entrance.
// Everything else passes through unchanged. Reduced motion keeps the ribbon and drops the
// motion: the share step opens at once.
#include <string>

#include "core/game_views.h"
#include "platform/game_object.h"

namespace brenvik {

class RectTransform;
class ScriptDriver;
class SharePanel;
class WordBoard;

class LevelCelebration : public Component, public IPopupOpener, public IShareStep {
  public:
    // The wave waits this long: the last word flies onto its tiles meanwhile.
    static constexpr float kWaveDelay = 0.25f;

    IPopupOpener* popups = nullptr;
    SharePanel* share = nullptr;
    WordBoard* grid = nullptr;
    WordBoard* list = nullptr;
    // A full-canvas layer drawn over the popups, for the confetti and the ribbon.
    GameObject* layer = nullptr;
    RectTransform* board = nullptr;
    RectTransform* wheel = nullptr;

    bool Open(PopupRequest request) override;
    void Enqueue(PopupRequest request, bool first = false) override {
        if (popups) popups->Enqueue(std::move(request), first);
    }
    void showSharePopup(ActiveLevel& level, bool isHelp) override;
    void showDailyPopupShare(ActiveLevel& level, bool isHelp) override;

    // The ribbon shown now (nullptr: none), its title ("CATEGORY COMPLETE", "PACK COMPLETE").
    GameObject* ribbon() const { return ribbon_ && ribbon_->activeInHierarchy() ? ribbon_ : nullptr; }
    std::string ribbonTitle() const;
    // The solved board's wave is running.
    bool waving() const;
    // Confetti pieces in the air.
    int confetti() const;

  private:
    void WaveBeforeSharing(ActiveLevel& level, bool isHelp);
    void Celebrate(const LevelCompletePayload& card);
    void RemoveRibbon();
    void EnterLevel();
    GameObject* ribbon_ = nullptr;
    unsigned bursts_ = 0;
    double waveEnds_ = 0;
};

// State keys: "celebration" {"waving": the wave runs, "confetti": pieces in the air,
// "ribbon": the finished category's or pack's title or null}; "layout" gains "ribbon".
void RegisterCelebrationCommands(ScriptDriver& driver);

}  // namespace brenvik
