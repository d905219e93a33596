#pragma once
// The game controller's table of level states, keyed by level id, in first-insertion order
// (the order the save file lists them). Entries are replaced in place, never removed.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/level_save_data.h"

namespace brenvik {

class LevelSaveTable {
public:
    using Entry = std::pair<std::string, std::shared_ptr<LevelSaveData>>;

    // nullptr when the id has no state.
    std::shared_ptr<LevelSaveData> Get(const std::string& id) const;
    // Stores the state under id, replacing an earlier one at its place.
    void Set(const std::string& id, std::shared_ptr<LevelSaveData> state);
    void clear();
    size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace brenvik
