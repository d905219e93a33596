#pragma once
// SettingsPopup ("settings", opened by the main screen's SettingsButton): a card with a
// heading, a close button ("CloseButton") and a column of sections that other modules add
// from their own files (sound switches, privacy and review buttons, accessibility):
//
//   namespace {
//   const bool kSection = SettingsPopup::AddSection({"sound", 10, "Sound", 260, BuildSoundSection});
//   }
//
// Each section gets a titled box of its declared height in the column, in ascending order; the
// builder fills the box's "Body" object. The card grows with its sections up to the screen
// and scrolls beyond that.
#include <functional>
#include <string>
#include <vector>

#include "playfield/popup.h"

namespace brenvik {

class SettingsPopup : public PopupOf<NoPayload, PopupClosed> {
  public:
    struct Section {
        std::string id;
        int order = 0;
        std::string title;  // shown above the body; empty: none
        float height = 200;  // of the body, in canvas units
        std::function<void(GameObject& body)> build;
    };
    // True so that it can initialise a static; false for an id already added.
    static bool AddSection(Section section);
    static std::vector<Section> Sections();

    // The sections' objects, by id ("Section_<id>"), under this.
    GameObject* sectionList = nullptr;

    static SettingsPopup& Create(GameObject& layer);
};

}  // namespace brenvik
