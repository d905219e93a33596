#pragma once
// A push button: raises onClick when a press and release land on it while it is interactable.
#include "platform/event.h"
#include "platform/selectable.h"

namespace brenvik {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    // Raises onClick as a click would (when active and interactable), without the pointer.
    // Returns whether it did.
    bool Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace brenvik
