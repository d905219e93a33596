#include "online/downloadable_packs.h"

#include <algorithm>

#include "core/game_controller.h"
#include "online/base64.h"
#include "online/credential.h"
#include "online/online_hooks.h"
#include "online/pack_archive.h"
#include "online/sign_in.h"
#include "online/web_url.h"
#include "platform/app_paths.h"
#include "platform/file_util.h"
#include "platform/log.h"
#include "platform/screen_picture.h"
#include "playfield/theme.h"
#include "shared/pack_name.h"

namespace brenvik {
namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxArchiveBytes = 64u * 1024 * 1024;

// Looks at regular files directly in dir, not in subfolders. A folder that cannot be opened gives
// an empty list, because the iterator reports through ec. The extension includes its dot and is
// compared exactly, so ".PNG" does not match ".png".
std::vector<fs::path> FilesWithExtension(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == extension) files.push_back(entry.path());
    // A fixed order (by file name), so the levels keep their numbers on every device.
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

fs::path SpecialPacks::SpecialPacksDirectoryPath() { return AppPaths::DataFolder() / ".dummy" / "spec_pac"; }
fs::path SpecialPacks::SpecialPackZipFile() const { return SpecialPacksDirectoryPath() / (speciPackName + ".zip"); }

std::optional<std::string> SpecialPacks::FolderName(const std::string& itemName) {
    if (!PackName::Problem(itemName).empty()) return std::nullopt;
    return PackName::Folder(itemName);
}

std::string SpecialPacks::ShortName(const std::string& folder) {
    if (folder.empty()) return "";
    // Steps back over UTF-8 continuation bytes (binary 10xxxxxx) so that a multi-byte character is
    // returned whole: "sealife" gives "e", and a name ending in the bytes C3 A9 gives both of
    // them.
    size_t start = folder.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(folder[start]) & 0xC0) == 0x80) --start;
    return folder.substr(start);
}

Color SpecialPacks::ParseColour(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
    std::string_view t = b == std::string::npos ? std::string_view() : std::string_view(text).substr(b, e - b + 1);
    return Color::ParseHex(t).value_or(kTheme.unknownPack);
}

void SpecialPacks::recallStartForRefres() {
    entries.clear();
    for (SqlData& row : SqlManager::getSqlDataSpecialPacksList()) {
        ListEntry entry;
        if (auto bytes = DecodeBase64(row._itemImage); bytes && !bytes->empty())
            entry.picture = DecodePictureFor(*bytes, kListPictureSize);
        if (!entry.picture && !row._itemImage.empty())
            Log::Warning("the picture of special pack '" + row._itemName + "' does not decode; listed without it");
        entry.folder = FolderName(row._itemName).value_or("");
        entry.row = std::move(row);
        entries.push_back(std::move(entry));
    }
    OnlineHooks::isSpecOrDaily = true;
}

SpecialPacks::PackProgress SpecialPacks::Progress(const std::string& folder) const {
    PackProgress progress;
    std::error_code ec;
    const fs::path dir = SpecialPacksDirectoryPath() / folder;
    if (folder.empty() || !fs::is_directory(dir, ec)) {
        progress.failed = failedDownloads.count(folder) > 0;
        return progress;
    }
    progress.downloaded = true;
    GameController* gc = GameController::Instance();
    for (FolderLevel& f : ReadLevels(dir)) {
        ++progress.levels;
        auto state = gc ? gc->GetLevelSaveData(f.level.Id()) : nullptr;
        if (state && state->completed) ++progress.completed;
    }
    return progress;
}

std::string SpecialPacks::FolderProblem(const fs::path& dir) {
    if (FilesWithExtension(dir, ".png").empty()) return "no picture (*.png)";
    if (FilesWithExtension(dir, ".txt").empty()) return "no colour file (*.txt)";
    if (ReadLevels(dir).empty()) return "no readable level (*.json)";
    return "";
}

std::vector<SpecialPacks::FolderLevel> SpecialPacks::ReadLevels(const fs::path& dir) {
    std::vector<FolderLevel> out;
    auto files = FilesWithExtension(dir, ".json");
    for (size_t i = 0; i < files.size(); ++i) {
        auto text = ReadFile(files[i]);
        if (!text) continue;  // gone since the listing: passed over, the others keep their places
        LevelData level(*text);
        level.ParseLevelFile();
        if (!level.ParseError().empty()) {
            Log::Warning("special pack level " + files[i].string() + " is unreadable: " + level.ParseError());
            continue;
        }
        // Keeps the index in the full file list, so skipped files leave gaps: of three files with
        // the second unreadable, the places are 0 and 2.
        out.push_back({static_cast<int>(i), std::move(level)});
    }
    return out;
}

void SpecialPacks::clickSpecialPacksBtnList(const std::string& itmName, const std::string&, const std::string&) {
    if (!SignIn::isLoggedIn) {
        if (SignIn* signIn = SignIn::Instance()) signIn->LoginGPG();
        return;
    }
    checkSplPacksAvilble(itmName);
}

void SpecialPacks::checkSplPacksAvilble(const std::string& itmName) {
    auto folder = FolderName(itmName);
    if (!folder) {
        Log::Warning("special pack name '" + itmName + "' does not make a folder name; not opened");
        return;
    }
    if (IsDownloading(*folder)) {
        Log::Info("special pack '" + itmName + "' is still downloading");
        return;
    }
    speciPackName = *folder;
    std::error_code ec;
    if (fs::is_directory(SpecialPacksDirectoryPath() / *folder, ec))
        specialPacks_fileProcess(*folder);
    else
        getFilesForSpecialPacks(*folder);
}

void SpecialPacks::getFilesForSpecialPacks(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(SpecialPacksDirectoryPath(), ec);
    std::string cred;
    try {
        cred = Helper::MakeCredential(Helper::SpecialPackPlaintext(folder), WebUrl::IvKey);
    } catch (const CryptoError& e) {
        Log::Warning(std::string("special pack credential not built: ") + e.what());
        failedDownloads.insert(folder);
        ++packChanges;
        return;
    }
    auto progress = std::make_shared<TransferProgress>();
    downloads[folder] = progress;
    failedDownloads.erase(folder);
    WebRequests::Instance().Get(
        WebUrl::getFiledata, {{"cred", cred}}, Guard([this, folder](bool ok, const std::string& body) {
            downloads.erase(folder);
            ++packChanges;
            bool kept = false;
            if (!ok) {
                Log::Warning("special pack '" + folder + "' did not download");
            } else if (body.size() > kMaxArchiveBytes) {
                Log::Warning("special pack archive of " + std::to_string(body.size()) + " bytes refused");
            } else if (WriteFileAtomic(SpecialPacksDirectoryPath() / (folder + ".zip"), body)) {
                // The archive belongs to the pack it was asked for, whatever was tapped since.
                speciPackName = folder;
                kept = decompressProcess();
            }
            if (!kept) failedDownloads.insert(folder);
        }),
        progress);
}

bool SpecialPacks::decompressProcess() {
    std::error_code ec;
    fs::path zip = SpecialPackZipFile();
    if (!fs::exists(zip, ec)) return false;
    std::string refused = PackArchive::Extract(zip, SpecialPacksDirectoryPath(), speciPackName, {}, FolderProblem);
    fs::remove(zip, ec);
    if (!refused.empty()) {
        Log::Warning("special pack archive '" + speciPackName + "' refused: " + refused);
        return false;
    }
    if (OnlineHooks::packListShown && !OnlineHooks::packListShown()) return true;  // kept for the next tap
    specialPacks_fileProcess(speciPackName);
    return true;
}

bool SpecialPacks::specialPacks_fileProcess(const std::string& packsName) {
    GameController* gc = GameController::Instance();
    fs::path dir = SpecialPacksDirectoryPath() / packsName;
    if (!gc) return false;
    if (std::string problem = FolderProblem(dir); !problem.empty()) {
        Log::Warning("special pack folder " + dir.string() + " removed: " + problem);
        std::error_code ec;
        fs::remove_all(dir, ec);
        ++packChanges;
        return false;
    }
    auto pictures = FilesWithExtension(dir, ".png");
    auto colours = FilesWithExtension(dir, ".txt");
    spPckName = ShortName(packsName);
    selectedSpPackNm = packsName;
    ColorCode = ReadFile(colours.front()).value_or("");
    backgroundPicture = pictures.front();

    specialLvlData.clear();
    levelEntries.clear();
    // A level opens when the one listed before it is completed (or when it is itself), so a
    // file that did not read locks nothing behind it.
    int lastCompleted = 0;  // list position (1-based) of the last completed level
    for (FolderLevel& f : ReadLevels(dir)) {
        const int i = f.place;
        f.level.GameLevelNumber = i + 1;
        auto state = gc->GetLevelSaveData(f.level.Id());
        LevelEntry entry;
        entry.index = static_cast<int>(specialLvlData.size());
        entry.number = i + 1;
        entry.completed = state && state->completed;
        if (entry.completed) lastCompleted = entry.index + 1;
        entry.locked = lastCompleted < entry.index;
        specialLvlData.push_back(std::move(f.level));
        levelEntries.push_back(entry);
    }
    if (OnlineHooks::specialLevelsReady) OnlineHooks::specialLevelsReady();
    if (OnlineHooks::showScreen) OnlineHooks::showScreen("level");
    if (OnlineHooks::setBackground) OnlineHooks::setBackground(backgroundPicture);
    return true;
}

bool SpecialPacks::OnLevelSelected_For_SplPack(int index) {
    GameController* gc = GameController::Instance();
    if (!gc || index < 0 || index >= static_cast<int>(specialLvlData.size())) return false;
    OnlineHooks::isSpecOrDaily = true;
    pack_ = PackInfo{};
    pack_.packName = selectedSpPackNm;
    pack_.color = ParseColour(ColorCode);
    category_ = CategoryInfo{};
    category_.displayName = selectedSpPackNm;
    playing_ = specialLvlData[index];
    int number = index < static_cast<int>(levelEntries.size()) ? levelEntries[index].number : index + 1;
    playing_.GameLevelNumber = number;
    auto level = std::make_shared<ActiveLevel>();
    level->packInfo = &pack_;
    level->categoryInfo = &category_;
    level->levelData = &playing_;
    // A special-pack level always starts with an empty board, but one completed before stays
    // completed: the levels after it stay open.
    auto before = gc->GetLevelSaveData(playing_.Id());
    level->levelSaveData = std::make_shared<LevelSaveData>(playing_);
    level->levelSaveData->completed = before && before->completed;
    gc->KeepLevelSave(playing_.Id(), level->levelSaveData);
    gc->StartLevel(level, true, true, false, number);
    if (OnlineHooks::showScreen) OnlineHooks::showScreen("game");
    return true;
}

}  // namespace brenvik
