/*
 * Keeps the settings in a map that is loaded once at construction and written out whole after a
 * change. Shared picks the store by the current data folder. A file that exists but cannot be read
 * turns saving off for that store, while one that does not parse is passed to KeepAside and the
 * map starts empty.
 */
#include "platform/settings_store.h"

#include <memory>

#include "platform/app_paths.h"
#include "platform/file_util.h"
#include "platform/json_reader.h"
#include "platform/log.h"

namespace brenvik {

SettingsStore& SettingsStore::Shared() {
    static std::unique_ptr<SettingsStore> store;
    std::filesystem::path file = AppPaths::DataFolder() / "settings.json";
    // Replacing the store destroys the old one, so references obtained before a folder change
    // dangle.
    if (!store || store->file() != file) store = std::make_unique<SettingsStore>(file);
    return *store;
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void SettingsStore::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    auto text = ReadFile(file_);
    if (!text) {
        // There but unreadable (permissions, a disk error): never write over it this run.
        Log::Error("cannot read settings file " + file_.string() + "; settings will not be saved");
        writable_ = false;
        return;
    }
    std::string error;
    auto doc = JsonReader::Parse(*text, &error);
    // Valid JSON that is not an object, such as an array, is treated like a parse failure;
    // writable_ stays true, so later changes are saved.
    if (!doc || !doc->is_object()) {
        Log::Warning("settings file " + file_.string() + " is unreadable (" + error + "); starting afresh");
        KeepAside(file_);
        return;
    }
    for (auto& [k, v] : doc->items()) values_[k] = JsonReader::AsStr(v);
}

void SettingsStore::Save() const {
    if (!writable_) return;
    Json doc = Json::object();
    for (auto& [k, v] : values_) doc[k] = v;
    WriteFileAtomic(file_, JsonText(doc, 1));
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Save();
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // stoi throws on text without a leading number and on values outside int, and both give the
    // fallback; "12px" still reads as 12.
    try {
        return std::stoi(it->second);
    } catch (...) {
        return fallback;
    }
}

void SettingsStore::DeleteKey(const std::string& key) {
    // Deleting an absent key leaves the file untouched.
    if (values_.erase(key)) Save();
}

void SettingsStore::DeleteAll() {
    values_.clear();
    Save();
}

}  // namespace brenvik
