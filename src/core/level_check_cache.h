#pragma once
// What the start-up check concluded about each playable level file, kept between starts in
// the cache folder: a file whose size and modification time are as they were when it was
// found playable is taken with the id it had, without reading or parsing it again. A file
// that changed, moved to another asset folder, cannot be read or was not playable last time
// is checked again. The record holds the game's version, so a game that checks by other rules
// starts from an empty record.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/asset_paths.h"

namespace brenvik {

class LevelCheckCache {
public:
    // Where a level file was found and what it looked like then.
    struct Stamp {
        std::string file;  // the resolved path
        std::uintmax_t size = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    // Loads record (a missing or damaged record is an empty one). version names the rules
    // the verdicts were reached by.
    LevelCheckCache(std::filesystem::path record, AssetRoots roots, std::string version);

    // The stamp of a catalogue path's file now; nullopt when no asset folder holds a readable
    // file of that name.
    std::optional<Stamp> Look(const std::string& path) const;
    // The id the file had when it was last found playable with this stamp.
    const std::string* KnownId(const std::string& path, const Stamp& stamp) const;
    // Notes that the file with this stamp was found playable with this id.
    void Remember(const std::string& path, Stamp stamp, std::string id);
    // Writes the record when it changed, keeping only the files looked up since it was loaded
    // (a level taken out of the catalogue drops out). False when it could not be written.
    bool Save();

private:
    struct Verdict {
        Stamp stamp;
        std::string id;
        bool used = false;
    };
    std::filesystem::path record_;
    AssetRoots roots_;
    std::string version_;
    mutable std::unordered_map<std::string, Verdict> verdicts_;  // by catalogue path
    bool changed_ = false;
};

}  // namespace brenvik
