/*
 * A map from id to position finds an entry while the vector keeps the order. Stored positions stay
 * right because entries are replaced in place or all cleared together, map and vector alike.
 */
#include "core/level_save_table.h"

namespace brenvik {

std::shared_ptr<LevelSaveData> LevelSaveTable::Get(const std::string& id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : entries_[it->second].second;
}

void LevelSaveTable::Set(const std::string& id, std::shared_ptr<LevelSaveData> state) {
    // emplace leaves an existing id's position untouched. For a new id the position is the current
    // size, exactly where the append below puts the entry.
    auto [it, inserted] = index_.emplace(id, entries_.size());
    if (inserted)
        entries_.emplace_back(id, std::move(state));
    else
        entries_[it->second].second = std::move(state);
}

void LevelSaveTable::clear() {
    entries_.clear();
    index_.clear();
}

}  // namespace brenvik
