#pragma once
// Today's daily puzzle: one level file per UTC day, downloaded once at start-up (when the UI
// controller's connectivity check reports connected) and kept for the day in
// <data>/.dummy/DPuzz/<yyyyMMdd>.json; files of other days are removed. The main screen's
// daily-puzzle button plays it, or says that none is available.
//
// A puzzle already on the device plays on every start, online or not: only the download needs
// the network. The day is taken once per run, so a download that crosses midnight UTC is kept
// under the day it was asked for.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/level_data.h"
#include "core/pack_info.h"
#include "online/online_component.h"

namespace brenvik {

class GameObject;

class DailyPuzzle : public OnlineComponent<DailyPuzzle> {
public:
    static std::filesystem::path DialyPuzzleDirectoryPath();
    // The UTC day "yyyyMMdd" of this run, taken at its first use.
    const std::string& saveFileNamegetJson();
    // Today's file.
    std::filesystem::path SaveFilePathGetFile();

    // The panel that says no daily puzzle is available (its button hides it).
    GameObject* DailyPuzzlePopupPanel = nullptr;

    // Loads today's puzzle from its file, or downloads it.
    void getJsonFile();
    // Starts today's puzzle on the game screen; shows the panel (and returns false) when there
    // is none.
    bool OnDailyPuzzleScreenPlayClicked();
    void dismissDailyPuzzleMsgPanel();

    // Today's puzzle has been played to the end (its saved state is completed).
    bool IsCompleted();

    bool isDataExist = false;
    std::optional<LevelData> puzzleLvlData;

protected:
    // Today's puzzle when the device has it, before any network answer.
    void Start() override;

private:
    // Reads today's file; true when it holds a level.
    bool LoadToday();
    std::string day_;
    // The made-up pack and category the puzzle is played under (they outlive the level).
    PackInfo puzzlePack_;
    CategoryInfo puzzleCategory_;
    LevelData playing_{""};
};

}  // namespace brenvik
