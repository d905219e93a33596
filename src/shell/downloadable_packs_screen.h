#pragma once
// The "specialpacks" screen's list: the online module fills listContainer with its items and
// calls SetHasPacks; until then the screen says that there are none yet.
#include "platform/game_object.h"

namespace brenvik {

class Text;

class SpecialPacksList : public Component {
  public:
    GameObject* listContainer = nullptr;
    GameObject* emptyText = nullptr;
    static constexpr const char* kNoPacksText = "There are no special packs yet.";

    void SetHasPacks(bool any) {
        if (emptyText) emptyText->SetActive(!any);
    }
};

}  // namespace brenvik
