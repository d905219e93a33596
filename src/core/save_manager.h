#pragma once
// The save file: one JSON object holding each registered saveable's object under its SaveId,
// in registration order, followed by the records of saveables not registered in this run as
// they were read. Written when the app is paused and when the save manager is destroyed (the
// app ends), when progress asks for it (RequestSave: at most one write per kSaveInterval), and
// by whoever must save at once (Save: the screen manager on every screen change); always
// atomically. Read once, on the first load request or the first write.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/saveable.h"
#include "platform/event.h"
#include "platform/json_reader.h"
#include "platform/singleton_component.h"

namespace brenvik {

class SaveManager : public SingletonComponent<SaveManager> {
public:
    // dataFolder empty: the app's persistent data folder.
    explicit SaveManager(std::filesystem::path dataFolder = {});

    std::filesystem::path SaveFilePath() const;
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    void Register(ISaveable* saveable);
    // A saveable going away before the save manager: its object is taken now and written with
    // every later save, so an end-of-app save still holds it.
    void Unregister(ISaveable* saveable);

    // Writes the document, reading the file first if no load request has yet (an unreadable
    // file is moved aside then). False when the file could not be written (the old one is
    // kept), or when an unreadable save file could not be kept aside and would be overwritten.
    // A failure is logged with its reason and the path, raises OnSaveFailed once until a
    // save succeeds again, and is tried again by the next save.
    bool Save();
    // Asks for a save after progress changed (a found word, a hint, a completed level): written
    // at once when the last write is kSaveInterval old, otherwise when it becomes so. Requests
    // in between share that one write.
    void RequestSave();
    static constexpr double kSaveInterval = 2.0;
    bool savePending() const { return saveTask_ != 0; }

    // Raised with a short text for the player when progress could not be saved.
    Event<const std::string&> OnSaveFailed;
    // Why the last save failed; empty after a save that worked.
    const std::string& lastSaveError() const { return lastSaveError_; }
    // Number of documents written this run.
    int writeCount() const { return writeCount_; }

    std::optional<Json> LoadSave(const ISaveable& saveable);
    // The document's member saveId; nullopt without a readable document or such a member.
    std::optional<Json> LoadSave(const std::string& saveId);
    // Reads and parses the whole file. False when it does not exist or cannot be parsed; an
    // unparseable file is first moved aside so that no later save overwrites it.
    bool LoadSave(std::optional<Json>& json);

    // Keeps a copy of the save file beside it (after a part of it could not be applied) so that
    // the next save does not overwrite what could not be read; the file itself stays in place.
    // Once per run.
    void KeepCopyAside(const std::string& reason);

    // Names of the files moved or copied aside this run, for tests and diagnostics.
    const std::vector<std::filesystem::path>& keptAside() const { return keptAside_; }

    void OnApplicationPause(bool paused) override;

protected:
    void OnDestroyed() override;

private:
    // Reads the document once; false (and tried again next time) when there is none.
    bool ReadDocument();
    void ReportSaveFailure(const std::string& why);
    // Moves an unreadable save file out of the way. Once per run.
    void MoveFileAside(const std::string& reason);

    struct Record {
        ISaveable* saveable = nullptr;  // null once unregistered
        std::string id;
        Json snapshot;                  // the object taken at unregistering
    };
    std::filesystem::path dataFolder_;
    std::vector<Record> saveables;
    std::optional<Json> loadedSave;
    bool readDone_ = false;
    bool keptAsideThisRun_ = false;
    bool mustNotOverwrite_ = false;  // an unreadable file is still in place, with no copy
    double lastWriteTime_ = -1e9;    // game time of the last write attempt
    TaskId saveTask_ = 0;            // the pending debounced write, if any
    std::string lastSaveError_;
    int writeCount_ = 0;
    std::vector<std::filesystem::path> keptAside_;
};

}  // namespace brenvik
