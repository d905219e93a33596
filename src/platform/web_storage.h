#pragma once
// Keeps the game's data folder in the browser's IndexedDB. In a browser the files the game
// writes live in memory and vanish with the page; Mount backs the data folder with IndexedDB
// and loads what an earlier visit kept, and every file written afterwards (WriteFileAtomic)
// writes the folder back at once. Outside a browser Mount calls ready at once and the rest does
// nothing.
#include <filesystem>
#include <functional>

namespace brenvik::WebStorage {

// Mounts folder on IndexedDB, loads it, then calls ready (also when loading failed: the game
// then starts afresh, with a log line).
void Mount(const std::filesystem::path& folder, std::function<void()> ready);
// A file in the mounted folder was written (or moved there). Its bytes go to IndexedDB at once,
// in one transaction committed before this returns to the browser, so a save made while the
// page is being closed or reloaded is kept too; then the whole folder is written back (which
// also drops removed files). A change while that is under way starts one more when it ends.
void Changed(const std::filesystem::path& file);
// Completed write-backs, and whether one is under way (shown to the page's tests).
int syncsDone();
bool syncing();

}  // namespace brenvik::WebStorage
