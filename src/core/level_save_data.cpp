/*
 * Holds a player's progress in one level and converts it to and from JSON. A fresh state is built
 * from the level's words and board, while a loaded one comes from the saved node alone and is not
 * compared with the level. Found words and hint flags are keyed by the word's exact spelling. Save
 * and LoadSave share the same key names, so a change to one must be matched in the other.
 */
#include "core/level_save_data.h"

#include <algorithm>

namespace brenvik {

// One value shared by all states: each LoadSave overwrites it with the count of words that load
// kept.
int LevelSaveData::foundWordsCountCheck = 0;

// A linear search with exact case. Treat the returned pointer as good only until the next Set or
// clear.
std::vector<bool>* HintIndices::Find(const std::string& word) {
    for (auto& e : entries_)
        if (e.first == word) return &e.second;
    return nullptr;
}

const std::vector<bool>* HintIndices::Find(const std::string& word) const {
    for (auto& e : entries_)
        if (e.first == word) return &e.second;
    return nullptr;
}

// Replaces the flags of a known word in place, so each word has one entry and keeps its position.
void HintIndices::Set(const std::string& word, std::vector<bool> flags) {
    if (auto* existing = Find(word))
        *existing = std::move(flags);
    else
        entries_.emplace_back(word, std::move(flags));
}

LevelSaveData::LevelSaveData(LevelData& levelData) { Initialize(levelData); }

LevelSaveData::LevelSaveData(const Json& node, Problems* problems) { LoadSave(node, problems); }

void LevelSaveData::Initialize(LevelData& levelData) {
    InitializeHintIndices(levelData);
    if (levelData.LevelType() == LevelData::Type::Grid) InitializeCharacterGrid(levelData);
}

// The containers must be emptied first, because InitializeCharacterGrid appends rows to whatever
// is there. The completed flag is not touched, so a level finished before still reads as
// completed.
void LevelSaveData::Reset(LevelData& levelData) {
    foundWords.clear();
    hintIndicesUsed.clear();
    characterGrid.clear();
    extraWords = 0;
    Initialize(levelData);
}

void LevelSaveData::InitializeHintIndices(LevelData& levelData) {
    for (const WordData& w : levelData.Words())
        hintIndicesUsed.Set(w.Word, std::vector<bool>(w.Word.size(), false));
}

// Starts with every cell as kNoCell, then marks those under a word as kHidden. A crossing is
// simply marked twice. Expects characterGrid to be empty on entry.
void LevelSaveData::InitializeCharacterGrid(LevelData& levelData) {
    int rows = std::max(0, levelData.BoardRows());
    int cols = std::max(0, levelData.BoardCols());
    for (int r = 0; r < rows; ++r) characterGrid.emplace_back(cols, kNoCell);
    for (const WordData& w : levelData.Words()) {
        for (int i = 0; i < static_cast<int>(w.Word.size()); ++i) {
            int r = w.RowOf(i), c = w.ColOf(i);
            // A level file whose word runs off its own grid is content error; skip those cells
            // rather than write outside the grid.
            if (!InGrid(r, c)) continue;
            characterGrid[r][c] = kHidden;
        }
    }
}

// Compares exact spelling, so pass WordData::Word rather than text as the player entered it.
bool LevelSaveData::HasFoundWord(const std::string& word) const {
    return std::find(foundWords.begin(), foundWords.end(), word) != foundWords.end();
}

// Takes the completed value as a parameter so that SaveManual can write true without changing the
// state itself.
Json LevelSaveData::SaveWith(bool completedValue) const {
    Json hints = Json::array();
    for (const auto& [key, flags] : hintIndicesUsed) {
        Json value = Json::array();
        for (bool f : flags) value.push_back(f);
        Json entry = Json::object();
        entry["key"] = key;
        entry["value"] = std::move(value);
        hints.push_back(std::move(entry));
    }
    Json grid = Json::array();
    for (const auto& row : characterGrid) {
        Json cells = Json::array();
        // Cells are written as numeric codes, so 'A' is saved as 65, and LoadSave turns them back
        // into characters.
        for (char16_t c : row) cells.push_back(static_cast<int>(c));
        grid.push_back(std::move(cells));
    }
    Json out = Json::object();
    out["found_words"] = foundWords;
    out["hint_indices"] = std::move(hints);
    out["character_grid"] = std::move(grid);
    out["completed"] = completedValue;
    out["extra_words"] = extraWords;
    return out;
}

Json LevelSaveData::Save() const { return SaveWith(completed); }

Json LevelSaveData::SaveManual() const { return SaveWith(true); }

// Reads what it can: most wrong values are reported to problems, when given, and replaced by a
// default or skipped. A grid row that is not an array throws SaveFormatError instead, whether or
// not problems is given.
void LevelSaveData::LoadSave(const Json& node, Problems* problems) {
    auto wrong = [&](const std::string& what) {
        if (problems) problems->push_back(what);
    };
    // A key that is present must hold the type it is read as; absent keys read as defaults.
    auto present = [&](const char* key, bool (Json::*is)() const noexcept) {
        const Json* v = JsonReader::Find(node, key);
        if (v && !(v->*is)()) wrong(std::string("\"") + key + "\" has the wrong type");
    };
    if (!node.is_object()) wrong("the level state is not an object");
    present("found_words", &Json::is_array);
    present("hint_indices", &Json::is_array);
    present("character_grid", &Json::is_array);
    present("completed", &Json::is_boolean);

    foundWords.clear();
    for (const Json& w : JsonReader::Arr(node, "found_words")) {
        if (w.is_string())
            foundWords.push_back(w.get<std::string>());
        else
            wrong("a found word that is not text");
    }
    // Counts only the entries kept, not the length of the saved array.
    foundWordsCountCheck = static_cast<int>(foundWords.size());

    hintIndicesUsed.clear();
    for (const Json& e : JsonReader::Arr(node, "hint_indices")) {
        const Json* key = JsonReader::Find(e, "key");
        const Json* value = JsonReader::Find(e, "value");
        // An entry with a key but no value is accepted and gets an empty flag list, which
        // GetHintIndex treats as no letter hinted.
        if (!key || !key->is_string() || (value && !value->is_array())) {
            wrong("a hint entry without a word key or flag list");
            continue;
        }
        std::vector<bool> flags;
        for (const Json& f : JsonReader::Arr(e, "value")) {
            if (!f.is_boolean()) wrong("a hint flag that is not true or false");
            // A flag of the wrong type still takes its place, so the flags after it stay lined up
            // with their letters.
            flags.push_back(JsonReader::AsBool(f));
        }
        // If a key occurs twice, the later entry replaces the earlier one.
        hintIndicesUsed.Set(key->get<std::string>(), std::move(flags));
    }

    characterGrid.clear();
    for (const Json& row : JsonReader::Arr(node, "character_grid")) {
        if (!row.is_array()) throw SaveFormatError("character_grid holds a row that is not an array");
        auto& cells = characterGrid.emplace_back();
        for (const Json& c : row) {
            std::optional<int> code = JsonReader::IntValue(c);
            // 0xFFFF is the largest value a char16_t holds, so 65536 is refused here instead of
            // wrapping to 0 in the cast. A refused cell becomes kNoCell rather than being dropped,
            // which keeps the rest of the row in its columns.
            if (!code || *code < 0 || *code > 0xFFFF) {
                wrong("a grid cell that is not a character code");
                code = kNoCell;
            }
            cells.push_back(static_cast<char16_t>(*code));
        }
    }

    completed = JsonReader::Bool(node, "completed");
    // Set first so that a missing or refused count gives 0: both -1 and a text value end up as 0
    // with a problem noted.
    extraWords = 0;
    if (const Json* v = JsonReader::Find(node, "extra_words")) {
        std::optional<int> n = JsonReader::IntValue(*v);
        if (n && *n >= 0)
            extraWords = *n;
        else
            wrong("\"extra_words\" is not a count");
    }
}

}  // namespace brenvik
