#pragma once
// The level-complete moment, around whatever opens the popups: when "level_complete" opens,
// confetti bursts over it and, for the last level of a category or pack, a ribbon above the
// card says which one was finished; when it closes with "play_next", the next level's board
// and wheel make their entrance. Everything else passes through unchanged. Reduced motion
// keeps the ribbon and drops the motion.
#include <string>

#include "core/game_views.h"
#include "platform/game_object.h"

namespace brenvik {

class RectTransform;

class CelebrationPopups : public Component, public IPopupOpener {
  public:
    IPopupOpener* inner = nullptr;
    // A full-canvas layer drawn over the popups, for the confetti and the ribbon.
    GameObject* layer = nullptr;
    RectTransform* board = nullptr;
    RectTransform* wheel = nullptr;

    bool Show(const std::string& id, PopupValues inData, PopupClosed onClosed) override;

    // The ribbon shown now (nullptr: none).
    GameObject* ribbon() const { return ribbon_; }

  private:
    void Celebrate(const PopupValues& inData);
    void RemoveRibbon();
    void EnterLevel();
    GameObject* ribbon_ = nullptr;
    unsigned bursts_ = 0;
};

}  // namespace brenvik
