#pragma once
// The key/value settings store: string values under string keys, kept in one JSON file in the
// data folder. Every change is written through at once (atomically), as a phone's preference
// store would persist it.
#include <filesystem>
#include <map>
#include <string>

namespace brenvik {

class SettingsStore {
public:
    // The process-wide store, in AppPaths::DataFolder()/settings.json. A new data folder gives
    // a new store, so callers look it up each time rather than keeping the reference.
    static SettingsStore& Shared();

    explicit SettingsStore(std::filesystem::path file);

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }
    bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    void Save() const;
    std::filesystem::path file_;
    std::map<std::string, std::string> values_;
    bool writable_ = true;  // false when an existing file could not be read
};

}  // namespace brenvik
