/*
 * Checks level content in two passes, one over the raw JSON keys and one over the parsed level,
 * where words are tested against the wheel letters and the grid size. Both passes append to the
 * caller's list without clearing it and go on after a fault, so one list can gather the faults of
 * both.
 */
#include "core/level_validation.h"

#include <array>

namespace brenvik {

bool IsLetters(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// Counts the given letters, then spends one count per letter of the word: "noon" from "no" fails
// at the second o, whose count drops to -1. Other characters in letters are ignored, but in word
// they fail. An empty word passes.
bool MadeOfLetters(const std::string& word, const std::string& letters) {
    std::array<int, 26> left{};
    for (char c : ToLower(letters))
        if (c >= 'a' && c <= 'z') ++left[c - 'a'];
    for (char c : ToLower(word))
        if (c < 'a' || c > 'z' || --left[c - 'a'] < 0) return false;
    return true;
}

void CheckTopLevelKeys(const Json& root, std::vector<std::string>& errors) {
    const Json* id = JsonReader::Find(root, "id");
    if (!id || !id->is_string() || id->get<std::string>().empty())
        errors.push_back("no \"id\" text");
    // Unlike "id", the keys from here on may be missing; a fault is added only when one is present
    // with the wrong kind of value.
    if (const Json* type = JsonReader::Find(root, "type")) {
        std::optional<int> t = JsonReader::IntValue(*type);
        if (!t || (*t != 0 && *t != 1)) errors.push_back("\"type\" is not 0 (grid) or 1 (list)");
    }
    if (const Json* letters = JsonReader::Find(root, "letters"); letters && !letters->is_string())
        errors.push_back("\"letters\" is not text");
    if (const Json* words = JsonReader::Find(root, "words"); words && !words->is_array())
        errors.push_back("\"words\" is not an array");
    for (const char* key : {"rowCount", "colCount"})
        if (const Json* v = JsonReader::Find(root, key); v && !JsonReader::IntValue(*v))
            errors.push_back(std::string("\"") + key + "\" is not a whole number in range");
}

void CheckPlayable(LevelData& level, std::vector<std::string>& errors) {
    const std::string& letters = level.Letters();
    if (!IsLetters(letters))
        errors.push_back("the wheel letters \"" + letters + "\" are not letters a-z");
    if (letters.size() > static_cast<size_t>(LevelData::kMaxWheelLetters))
        errors.push_back("the wheel has " + std::to_string(letters.size()) +
                         " letters; it shows at most " +
                         std::to_string(LevelData::kMaxWheelLetters));
    const auto& words = level.Words();
    if (words.empty()) errors.push_back("no words");
    bool grid = level.LevelType() == LevelData::Type::Grid;
    int rows = level.BoardRows(), cols = level.BoardCols();
    if (grid && (rows < 1 || cols < 1)) errors.push_back("a grid level without rows or columns");
    for (const WordData& w : words) {
        std::string name = "word \"" + w.Word + "\"";
        // MadeOfLetters would pass an empty word, so it is caught here, and the remaining checks
        // are skipped.
        if (w.Word.empty()) {
            errors.push_back("an empty word");
            continue;
        }
        // MadeOfLetters fails on such a character too, so going on would report the same fault
        // twice.
        if (!IsLetters(w.Word)) {
            errors.push_back(name + " is not letters a-z");
            continue;
        }
        if (!MadeOfLetters(w.Word, letters))
            errors.push_back(name + " cannot be spelled from the wheel \"" + letters + "\"");
        // Indices count from 0: with 5 rows, an end row index of 4 still fits and 5 is outside.
        if (grid && (w.BoardRowEndIndex >= rows || w.BoardColEndIndex >= cols))
            errors.push_back(name + " runs outside the " + std::to_string(rows) + " x " +
                             std::to_string(cols) + " grid");
    }
}

}  // namespace brenvik
