#pragma once
// Special packs: themed sets of levels listed from the catalogue rows of type "S". The first
// time a pack is opened its ZIP archive is downloaded and unpacked into
// <data>/.dummy/spec_pac/<folder>/; after that it is played from the device. Opening one
// needs a signed-in player; a tap while signed out starts the sign-in instead.
//
// A pack's folder name is its catalogue name without spaces, lower-cased, used only when the
// result is a plain name (the rule of shared/pack_name.h, which the server's admin applies
// too); the archive is unpacked with the refusals of PackArchive.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/level_data.h"
#include "core/pack_info.h"
#include "online/online_component.h"
#include "online/sql_manager.h"
#include "platform/geometry.h"

namespace brenvik {

class Texture;

class SpecialPacks : public OnlineComponent<SpecialPacks> {
public:
    // The box a list entry's picture is fitted into, in canvas units: pictures are decoded at
    // that size on the screen, not at the pack's full-screen background size.
    static constexpr Vector2 kListPictureSize{122, 210};
    // One entry of the "specialpacks" list.
    struct ListEntry {
        SqlData row;
        std::shared_ptr<Texture> picture;  // nullptr when the picture does not decode
        std::string folder;                // "" when the name makes no folder name
    };
    // What the device holds of a listed pack.
    struct PackProgress {
        bool downloaded = false;  // unpacked and kept
        bool failed = false;      // not on the device: its last download failed
        int levels = 0;           // readable level files
        int completed = 0;        // of them completed
    };
    // One level of the opened pack's level list.
    struct LevelEntry {
        int index = 0;  // into specialLvlData
        int number = 0; // 1-based
        bool locked = false;
        bool completed = false;
    };

    static std::filesystem::path SpecialPacksDirectoryPath();
    std::filesystem::path SpecialPackZipFile() const;

    // The folder name of a catalogue name; nullopt when the cleaned name is not a plain one.
    static std::optional<std::string> FolderName(const std::string& itemName);
    // The last character of the folder name (it names the pack in analytics values).
    static std::string ShortName(const std::string& folder);
    // "#RRGGBB" (after trimming) as a colour; pure green for anything else.
    static Color ParseColour(const std::string& text);

    // Rebuilds the list from the catalogue (the screen calls it each time it is shown).
    void recallStartForRefres();
    std::vector<ListEntry> entries;
    // Reads the pack folder's level files and their saved states.
    PackProgress Progress(const std::string& folder) const;
    // What keeps an unpacked pack folder from opening (no picture, no colour file, no readable
    // level), or "" when it opens.
    static std::string FolderProblem(const std::filesystem::path& dir);

    void clickSpecialPacksBtnList(const std::string& itmName, const std::string& itmStoreId,
                                  const std::string& itmId);
    void checkSplPacksAvilble(const std::string& itmName);
    void getFilesForSpecialPacks(const std::string& folder);
    // Unpacks the archive of speciPackName and opens the pack; false when it was refused.
    bool decompressProcess();
    // Builds the level list of an unpacked pack; false (nothing shown) when the folder cannot
    // be opened (FolderProblem), which is then removed so that the next tap downloads it again.
    bool specialPacks_fileProcess(const std::string& packsName);
    // Starts level index of the opened pack afresh on the game screen.
    bool OnLevelSelected_For_SplPack(int index);

    // The pack being opened or downloaded, and the one opened last.
    std::string speciPackName;
    std::string selectedSpPackNm;
    std::string spPckName;
    std::string ColorCode;
    std::filesystem::path backgroundPicture;
    std::vector<LevelData> specialLvlData;
    std::vector<LevelEntry> levelEntries;
    // Archives on their way, by folder, with what has arrived of each. Packs download side by
    // side; each archive is written and unpacked under the folder it was asked for, and a tap
    // on a pack already downloading does nothing.
    std::map<std::string, std::shared_ptr<TransferProgress>> downloads;
    // Folders whose last download failed or was refused; the next tap tries again.
    std::set<std::string> failedDownloads;
    // Counts what changes a pack's entry: archive requests that ended (however they ended) and
    // pack folders removed because they would not open.
    int packChanges = 0;
    bool IsDownloading(const std::string& folder) const { return downloads.count(folder) > 0; }

private:
    struct FolderLevel {
        int place = 0;  // position of its file in the folder's order
        LevelData level;
    };
    // The readable level files of a pack folder, in file-name order.
    static std::vector<FolderLevel> ReadLevels(const std::filesystem::path& dir);

    PackInfo pack_;
    CategoryInfo category_;
    LevelData playing_{""};
};

}  // namespace brenvik
