/*
 * Collects the objects of the registered saveables, merges them with the records read from disk
 * and writes one document. Saves and record requests both go through ReadDocument, which caches a
 * successful read. An unreadable file is moved aside, and if that fails, mustNotOverwrite_ makes
 * Save refuse to write. Saveables are held as raw pointers, so each must call Unregister before it
 * is destroyed if the manager outlives it.
 */
#include "core/save_manager.h"

#include <system_error>

#include "core/copy_aside.h"
#include "core/json_writer.h"
#include "platform/app_paths.h"
#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik {

SaveManager::SaveManager(std::filesystem::path dataFolder)
    : dataFolder_(dataFolder.empty() ? AppPaths::DataFolder() : std::move(dataFolder)) {
    // A run killed during a write leaves its temporary file; nothing will ever finish it.
    RemoveStaleTemporaryFiles(dataFolder_);
}

std::filesystem::path SaveManager::SaveFilePath() const { return dataFolder_ / "save.json"; }

void SaveManager::Register(ISaveable* saveable) {
    if (!saveable) return;
    std::string id = saveable->SaveId();
    for (const Record& r : saveables)
        if (r.id == id) Log::Error("two saveables use the save id '" + id + "'");
    // A record with a repeated id is still added. Save writes both to the same member, so the
    // later one wins.
    saveables.push_back({saveable, std::move(id), Json()});
}

void SaveManager::Unregister(ISaveable* saveable) {
    for (Record& r : saveables) {
        if (r.saveable != saveable) continue;
        // Save is virtual, so this must run while the derived object is still whole. The record
        // stays in the list, which keeps its place in the document.
        r.snapshot = saveable->Save();
        r.saveable = nullptr;
    }
}

bool SaveManager::Save() {
    // This write carries everything the pending one would have, so the pending one is dropped.
    if (saveTask_) {
        CancelInvoke(saveTask_);
        saveTask_ = 0;
    }
    // Set before the outcome is known, so a failed attempt also makes RequestSave wait out the
    // interval instead of retrying at once.
    lastWriteTime_ = scene().clock().time();
    // A write before any load request (the legacy import) must still see the file: to keep the
    // records it holds and to move it aside when it cannot be read.
    ReadDocument();
    // Tested after ReadDocument because that call may be the one that sets the flag.
    if (mustNotOverwrite_) {
        ReportSaveFailure("the save file there could not be read nor kept aside");
        return false;
    }
    Json doc = Json::object();
    // Registered records go in first, so the merge below adds only ids still absent and cannot put
    // old data over current state.
    for (const Record& r : saveables) doc[r.id] = r.saveable ? r.saveable->Save() : r.snapshot;
    // A component not created in this run keeps its record.
    if (loadedSave && loadedSave->is_object())
        for (auto it = loadedSave->begin(); it != loadedSave->end(); ++it)
            if (!doc.contains(it.key())) doc[it.key()] = it.value();
    std::string why;
    if (!WriteFileAtomic(SaveFilePath(), ConvertToJsonString(doc), &why)) {
        ReportSaveFailure(why);
        return false;
    }
    ++writeCount_;
    if (!lastSaveError_.empty()) Log::Info(SaveFilePath().string() + ": progress saved again");
    lastSaveError_.clear();
    return true;
}

void SaveManager::ReportSaveFailure(const std::string& why) {
    Log::Error("progress could not be saved: " + why + " (" + SaveFilePath().string() +
               "); trying again at the next save");
    // Must be read before the new text is stored. An empty old text means no failure has been
    // announced since the last good save.
    bool first = lastSaveError_.empty();
    lastSaveError_ = why;
    if (first) OnSaveFailed.Invoke("Progress could not be saved: " + why);
}

void SaveManager::RequestSave() {
    if (saveTask_) return;  // the pending write will carry this change too
    // Example: last write at 10.0 and now 11.5 leave a wait of 0.5; from 12.0 on the write happens
    // at once. The very low starting value of lastWriteTime_ lets the first request write
    // immediately.
    double wait = lastWriteTime_ + kSaveInterval - scene().clock().time();
    if (wait <= 0) {
        Save();
        return;
    }
    saveTask_ = Invoke(
        [this] {
            // Cleared first so that Save does not try to cancel the task that is running.
            saveTask_ = 0;
            Save();
        },
        wait);
}

std::optional<Json> SaveManager::LoadSave(const ISaveable& saveable) {
    return LoadSave(saveable.SaveId());
}

bool SaveManager::ReadDocument() {
    if (readDone_) return true;
    std::optional<Json> doc;
    // A missing file leaves readDone_ false, so a later call looks again and can then read a
    // document that Save has written meanwhile.
    if (!LoadSave(doc)) return false;
    loadedSave = std::move(doc);
    readDone_ = true;
    return true;
}

std::optional<Json> SaveManager::LoadSave(const std::string& saveId) {
    if (!ReadDocument()) return std::nullopt;  // tried again at the next request
    if (!loadedSave || !loadedSave->is_object()) return std::nullopt;
    auto it = loadedSave->find(saveId);
    if (it == loadedSave->end()) return std::nullopt;
    return *it;
}

bool SaveManager::LoadSave(std::optional<Json>& json) {
    json.reset();
    std::filesystem::path path = SaveFilePath();
    std::error_code ec;
    // With an error_code, a failed query gives false instead of throwing.
    if (!std::filesystem::exists(path, ec)) return false;
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        MoveFileAside("save file cannot be read");
        return false;
    }
    std::string error;
    json = JsonReader::Parse(*text, &error);
    if (!json) {
        MoveFileAside("not valid JSON: " + error);
        return false;
    }
    if (!json->is_object()) {
        // An array or a bare value holds no records; it is kept like any unreadable file.
        json.reset();
        MoveFileAside("not a JSON object");
        return false;
    }
    return true;
}

void SaveManager::MoveFileAside(const std::string& reason) {
    // KeepCopyAside shares this flag, so at most one file is kept per run, whether moved or
    // copied.
    if (keptAsideThisRun_) return;
    std::filesystem::path path = SaveFilePath();
    std::filesystem::path moved = KeepAside(path);
    if (moved.empty()) {
        mustNotOverwrite_ = true;
        Log::Error(path.string() + ": " + reason + "; could not move it aside");
        return;
    }
    keptAsideThisRun_ = true;
    keptAside_.push_back(moved);
    Log::Error(path.string() + ": " + reason + "; kept as " + moved.string());
}

void SaveManager::KeepCopyAside(const std::string& reason) {
    if (keptAsideThisRun_) return;
    std::filesystem::path path = SaveFilePath();
    std::filesystem::path copy = CopyAside(path);
    // The flag stays false on this path, so a later call tries the copy again, while Save is
    // blocked from overwriting the only original.
    if (copy.empty()) {
        mustNotOverwrite_ = true;
        Log::Error(path.string() + ": " + reason + "; could not keep a copy");
        return;
    }
    keptAsideThisRun_ = true;
    keptAside_.push_back(copy);
    Log::Error(path.string() + ": " + reason + "; copy kept as " + copy.string());
}

void SaveManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

// Save also cancels a pending write, whose callback captures this object.
void SaveManager::OnDestroyed() { Save(); }

}  // namespace brenvik
