#include "online/daily_puzzle.h"

#include "core/game_controller.h"
#include "online/credential.h"
#include "online/online_clock.h"
#include "online/online_hooks.h"
#include "online/shown_messages.h"
#include "online/web_url.h"
#include "platform/app_paths.h"
#include "platform/file_util.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "playfield/theme.h"

namespace brenvik {
namespace fs = std::filesystem;

namespace {
// The level of a level-file text, or nullopt (and a log line) when it is not one.
std::optional<LevelData> ReadLevel(const std::string& text, const std::string& what) {
    LevelData level(text);
    // Parsing has to run before ParseError and Words are consulted. A text that parses but holds
    // no words is refused too.
    level.ParseLevelFile();
    if (!level.ParseError().empty() || level.Words().empty()) {
        Log::Warning(what + " is not a level file: " + level.ParseError());
        return std::nullopt;
    }
    return level;
}
}  // namespace

fs::path DailyPuzzle::DialyPuzzleDirectoryPath() { return AppPaths::DataFolder() / ".dummy" / "DPuzz"; }
const std::string& DailyPuzzle::saveFileNamegetJson() {
    if (day_.empty()) day_ = OnlineClock::UtcDate();
    return day_;
}
fs::path DailyPuzzle::SaveFilePathGetFile() { return DialyPuzzleDirectoryPath() / (saveFileNamegetJson() + ".json"); }

void DailyPuzzle::Start() {
    std::error_code ec;
    if (!isDataExist && fs::exists(SaveFilePathGetFile(), ec)) LoadToday();
}

bool DailyPuzzle::LoadToday() {
    auto text = ReadFile(SaveFilePathGetFile());
    // A missing or unreadable file resets the level, so one loaded earlier does not stay playable.
    puzzleLvlData = text ? ReadLevel(*text, SaveFilePathGetFile().string()) : std::nullopt;
    isDataExist = puzzleLvlData.has_value();
    return isDataExist;
}

void DailyPuzzle::getJsonFile() {
    std::error_code ec;
    fs::path dir = DialyPuzzleDirectoryPath();
    fs::create_directories(dir, ec);
    const std::string today = saveFileNamegetJson() + ".json";
    bool present = false;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().filename() == today) {
            present = true;
        } else if (!entry.is_directory(ec)) {
            fs::remove(entry.path(), ec);  // an earlier day's puzzle
        }
    }
    if (present) {
        LoadToday();
        return;
    }
    std::string cred;
    try {
        cred = Helper::MakeCredential(Helper::DailyPuzzlePlaintext(saveFileNamegetJson()), WebUrl::IvKey);
    } catch (const CryptoError& e) {
        Log::Warning(std::string("daily puzzle credential not built: ") + e.what());
        return;
    }
    WebRequests::Instance().Get(WebUrl::getFiledata, {{"cred", cred}}, Guard([this](bool ok, const std::string& text) {
        if (!ok) return;  // a puzzle loaded meanwhile stays
        // Only a real level file is kept: anything else would be read again all day.
        if (!ReadLevel(text, "the downloaded daily puzzle") || !WriteFileAtomic(SaveFilePathGetFile(), text)) return;
        LoadToday();
    }));
}

bool DailyPuzzle::OnDailyPuzzleScreenPlayClicked() {
    GameController* gc = GameController::Instance();
    if (!isDataExist || !puzzleLvlData || !gc) {
        if (DailyPuzzlePopupPanel) DailyPuzzlePopupPanel->SetActive(true);
        ShownMessages::Record({"dailyPuzzle", "Daily puzzle", "No daily puzzle is available right now."});
        return false;
    }
    OnlineHooks::isSpecOrDaily = true;
    if (DailyPuzzlePopupPanel) DailyPuzzlePopupPanel->SetActive(false);
    puzzlePack_ = PackInfo{};
    puzzlePack_.packName = "puzzle";
    // A green the tiles' white letters can be read on (pure green gives them 1.4:1).
    puzzlePack_.color = kTheme.dailyPack;
    puzzleCategory_ = CategoryInfo{};
    puzzleCategory_.displayName = "Crow";
    puzzleCategory_.coinsAwarded = 0;
    if (OnlineHooks::setBackground) OnlineHooks::setBackground({});
    playing_ = *puzzleLvlData;
    auto level = std::make_shared<ActiveLevel>();
    level->packInfo = &puzzlePack_;
    level->categoryInfo = &puzzleCategory_;
    level->levelData = &playing_;
    level->levelSaveData = gc->GetLevelSaveData(playing_.Id());
    if (!level->levelSaveData) {
        level->levelSaveData = std::make_shared<LevelSaveData>(playing_);
        gc->KeepLevelSave(playing_.Id(), level->levelSaveData);
    }
    gc->StartLevel(level, true, false, true, 0);
    if (OnlineHooks::showScreen) OnlineHooks::showScreen("game");
    return true;
}

bool DailyPuzzle::IsCompleted() {
    GameController* gc = GameController::Instance();
    if (!isDataExist || !puzzleLvlData || !gc) return false;
    auto state = gc->GetLevelSaveData(puzzleLvlData->Id());
    // A puzzle that was never started has no save and counts as not completed.
    return state && state->completed;
}

void DailyPuzzle::dismissDailyPuzzleMsgPanel() {
    if (DailyPuzzlePopupPanel) DailyPuzzlePopupPanel->SetActive(false);
}

}  // namespace brenvik
