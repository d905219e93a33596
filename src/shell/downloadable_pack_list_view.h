#pragma once
// The entries of the "specialpacks" screen and the level list of the special pack opened from
// it. One entry per catalogue row of type "S" (buttons "SpecialPack_I", I from 0, tagged
// "Special"): the row's picture, name and description, and a status line that tells whether
// the pack is on the device (its levels and how many are done), still to download,
// downloading (with a bar while the archive arrives), or failed to download ("Download
// failed. Tap to try again."). A tap opens the pack: the online side
// downloads and unpacks it first when needed, then its levels fill the level screen's list,
// locked and marked completed as they stand.
#include <string>
#include <vector>

#include "core/pack_info.h"
#include "online/downloadable_packs.h"
#include "platform/singleton_component.h"

namespace brenvik {

class GameObject;
class Image;
class SpecialPacksList;
class Text;

class SpecialPackListView : public SingletonComponent<SpecialPackListView> {
  public:
    // The screen's container and its "none yet" text.
    SpecialPacksList* list = nullptr;

    // Rebuilds the entries from the catalogue rows (each time the screen is shown).
    void Rebuild();
    // Fills the UI controller's level list with the opened pack's levels.
    void ShowOpenedPackLevels();

    // Status lines shown now, in list order (for tests).
    std::vector<std::string> StatusTexts() const;

    void Update() override;

    static std::string StatusText(const SpecialPacks::PackProgress& progress);

  private:
    struct Entry {
        std::string folder;
        Text* status = nullptr;
        GameObject* bar = nullptr;  // the download bar
        Image* fill = nullptr;
        GameObject* openIcon = nullptr;
        GameObject* doneIcon = nullptr;
        GameObject* downloadIcon = nullptr;
    };
    int changesSeen_ = 0;
    void AddEntry(int index, const SpecialPacks::ListEntry& entry);
    void ShowProgress(Entry& entry, const SpecialPacks::PackProgress& progress);
    std::vector<Entry> entries_;
    // What the level screen's top bar and list show for the opened pack.
    PackInfo levelListPack_;
};

}  // namespace brenvik
