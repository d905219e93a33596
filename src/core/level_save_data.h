#pragma once
// One level's progress: found words, hint flags, the revealed letters of the grid, the
// completed flag and the extra-word count; and its saved form in the save file.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/level_data.h"
#include "platform/json_reader.h"

namespace brenvik {

// A saved level state that cannot be read (a grid row that is not an array).
struct SaveFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Word text -> one flag per letter, kept in insertion order (the saved order).
class HintIndices {
public:
    using Entry = std::pair<std::string, std::vector<bool>>;
    std::vector<bool>* Find(const std::string& word);
    const std::vector<bool>* Find(const std::string& word) const;
    // Adds an entry, or replaces the flags of an existing one in place.
    void Set(const std::string& word, std::vector<bool> flags);
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const HintIndices&) const = default;

private:
    std::vector<Entry> entries_;
};

class LevelSaveData {
public:
    // Cell values of characterGrid besides revealed letters.
    static constexpr char16_t kNoCell = 0;
    static constexpr char16_t kHidden = u' ';

    // What could not be read from a saved state, one line per value.
    using Problems = std::vector<std::string>;

    explicit LevelSaveData(LevelData& levelData);
    // Reads a saved state; throws SaveFormatError on a malformed grid.
    explicit LevelSaveData(const Json& node, Problems* problems = nullptr);

    void Initialize(LevelData& levelData);
    // Empties the progress for a replay; completed keeps its value.
    void Reset(LevelData& levelData);
    Json Save() const;
    // As Save, with "completed" forced to true.
    Json SaveManual() const;
    // Replaces this state with a saved one; throws SaveFormatError on a malformed grid. A value
    // of the wrong type is left out (its default stays) and named in *problems when given.
    void LoadSave(const Json& node, Problems* problems = nullptr);

    bool HasFoundWord(const std::string& word) const;
    // (r, c) is a cell of characterGrid (rows may differ in length in a saved grid).
    bool InGrid(int r, int c) const {
        return r >= 0 && c >= 0 && r < static_cast<int>(characterGrid.size()) &&
               c < static_cast<int>(characterGrid[r].size());
    }

    std::vector<std::string> foundWords;
    HintIndices hintIndicesUsed;
    std::vector<std::vector<char16_t>> characterGrid;
    bool completed = false;
    int extraWords = 0;

    // Number of found words of the state most recently read from a saved document.
    static int foundWordsCountCheck;

private:
    void InitializeHintIndices(LevelData& levelData);
    void InitializeCharacterGrid(LevelData& levelData);
    Json SaveWith(bool completedValue) const;
};

}  // namespace brenvik
