/*
 * Reads a level's JSON text into a sorted list of distinct words and a board size, and answers
 * look-ups by word or by cell. The accessors defined here go through EnsureLoaded, so the first
 * one called runs ParseLevelFile and later ones return the stored result. Problems found on the
 * way are collected in contentErrors_ rather than thrown. Look-ups return pointers into the word
 * list, so callers must not keep them longer than the level.
 */
#include "core/level_data.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/level_validation.h"
#include "platform/log.h"

namespace brenvik {

std::string ToLower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 may become.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Compares in three steps: letters without case, then length, then case. So "car" comes before
// "Cat", "car" before "cart", and "cat" before "Cat". Identical texts give false, as the strict
// ordering needed by std::stable_sort demands.
bool DictionaryLess(const std::string& a, const std::string& b) {
    // Culture-style ordering for the ASCII letters level files use: case only breaks ties.
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < n; ++i) {
        bool la = std::islower(static_cast<unsigned char>(a[i]));
        bool lb = std::islower(static_cast<unsigned char>(b[i]));
        if (la != lb) return la;
    }
    return false;
}

WordData::WordData(const Json& node, LevelData::Type type, std::vector<std::string>* errors) {
    auto error = [&](const std::string& what) {
        if (errors) errors->push_back("word \"" + Word + "\": " + what);
    };
    // This runs before Word is set, so its message shows an empty word name.
    if (const Json* w = JsonReader::Find(node, "word"); !node.is_object() || (w && !w->is_string()))
        error("not a word object with a text \"word\"");
    Word = JsonReader::Str(node, "word");
    AwardCoins = JsonReader::Bool(node, "awardCoins");
    // List words stop here: their board indices stay 0 and CoinIndices stays absent.
    if (type != LevelData::Type::Grid) return;
    IsVerticalOnBoard = JsonReader::Bool(node, "vertical");
    // A start cell must lie inside the largest grid: anything else is refused here, before the
    // end cell is worked out from it.
    auto cell = [&](const char* key) {
        const Json* v = JsonReader::Find(node, key);
        // A missing key counts as index 0 and is not reported here.
        if (!v) return 0;
        std::optional<int> n = JsonReader::IntValue(*v);
        if (n && *n >= 0 && *n < LevelData::kMaxBoardSide) return *n;
        error(std::string("\"") + key + "\" is not a cell index from 0 to " +
              std::to_string(LevelData::kMaxBoardSide - 1));
        return 0;
    };
    BoardRowStartIndex = cell("rowIndex");
    BoardColStartIndex = cell("colIndex");
    // Longer words than a grid side cannot fit anyway; the cap keeps the end cell in range.
    int n = static_cast<int>(std::min<size_t>(Word.size(), LevelData::kMaxBoardSide + 1));
    // End indices are inclusive: a 3-letter horizontal word starting at column 2 ends at column 4.
    // An empty word ends one before its start, so Covers never matches it. A 100-letter word is
    // counted as 65 letters, which still ends beyond the largest grid.
    BoardRowEndIndex = IsVerticalOnBoard ? BoardRowStartIndex + n - 1 : BoardRowStartIndex;
    BoardColEndIndex = IsVerticalOnBoard ? BoardColStartIndex : BoardColStartIndex + n - 1;
    // Makes the list present even when the word has no coins, so an empty list marks a grid word
    // and an absent one a list word.
    CoinIndices.emplace();
    for (const Json& e : JsonReader::Arr(node, "coinIndices")) {
        std::optional<int> i = JsonReader::IntValue(e);
        if (!i || *i < 0 || *i >= static_cast<int>(Word.size()))
            error("a coin index that is not a letter position of the word");
        // Kept as read so that the level checker can point at it; such a level is never played.
        if (i) CoinIndices->push_back(*i);
    }
}

LevelData::LevelData(std::string contents) : levelFileContents(std::move(contents)) {}

void LevelData::ParseLevelFile() {
    if (isLoaded) return;
    // Set before any work, so an accessor called on this level during the parse does not start it
    // again. A failed read is not retried either.
    isLoaded = true;
    std::string where = sourcePath.empty() ? std::string("level file") : sourcePath;

    std::optional<std::string> fetched;
    // Stored text takes precedence over textSource. Fetched text stays in a local variable and is
    // dropped after the parse.
    if (levelFileContents.empty() && textSource) {
        fetched = textSource();
        if (!fetched) {
            parseError_ = "the file can no longer be read";
            Log::Error(where + ": cannot read level: " + parseError_);
            contentErrors_.push_back(parseError_);
            return;
        }
    }
    std::string error;
    std::optional<Json> root = JsonReader::Parse(fetched ? *fetched : levelFileContents, &error);
    if (!root || !root->is_object()) {
        parseError_ = root ? "not a JSON object" : error;
        // Guarantees a non-empty message, since an empty parseError_ means the level could be
        // read.
        if (parseError_.empty()) parseError_ = "not valid JSON";
        Log::Error(where + ": cannot read level: " + parseError_);
        contentErrors_.push_back(parseError_);
        return;
    }
    id = JsonReader::Str(*root, "id");
    // Any value but 1 is read as Grid.
    levelType = JsonReader::Int(*root, "type") == 1 ? Type::List : Type::Grid;
    letters = JsonReader::Str(*root, "letters");
    CheckTopLevelKeys(*root, contentErrors_);

    words.clear();
    for (const Json& node : JsonReader::Arr(*root, "words")) {
        // The error list is passed in, so a bad word adds its messages but is still kept unless it
        // is a duplicate.
        WordData w(node, levelType, &contentErrors_);
        // Hint flags and look-ups are keyed by the word, so a second copy could never be found
        // or hinted; keep the first and say so.
        bool seen = std::any_of(words.begin(), words.end(), [&](const WordData& o) {
            return ToLower(o.Word) == ToLower(w.Word);
        });
        if (seen) {
            duplicateWords_.push_back(w.Word);
            Log::Warning(where + ": level '" + id + "' lists the word '" + w.Word +
                         "' more than once; the later copy is ignored");
            continue;
        }
        words.push_back(std::move(w));
    }
    // This order decides which word wins wherever the first match is taken, in the look-ups below
    // and in equal hint choices. TEA, AT, ATE becomes AT, ATE, TEA.
    std::stable_sort(words.begin(), words.end(), [](const WordData& a, const WordData& b) {
        if (a.Word.size() != b.Word.size()) return a.Word.size() < b.Word.size();
        return DictionaryLess(a.Word, b.Word);
    });

    if (levelType == Type::Grid) {
        // Read as 64-bit numbers so that the range is checked before narrowing to int. Both limits
        // are inclusive: 0 and kMaxBoardSide pass.
        long long rows = JsonReader::Int64(*root, "rowCount");
        long long cols = JsonReader::Int64(*root, "colCount");
        if (rows < 0 || cols < 0 || rows > kMaxBoardSide || cols > kMaxBoardSide) {
            // Such a grid cannot be built or shown; the level shows nothing instead.
            parseError_ = "grid of " + std::to_string(rows) + " x " + std::to_string(cols) +
                          " is outside 0.." + std::to_string(kMaxBoardSide);
            Log::Error(where + ": level '" + id + "': " + parseError_ + "; left empty");
            contentErrors_.push_back(parseError_);
            // Clearing both leaves nothing to place, while id and levelType keep what was read and
            // the board size stays 0 x 0.
            letters.clear();
            words.clear();
            return;
        }
        boardRows = static_cast<int>(rows);
        boardCols = static_cast<int>(cols);
    }
    // Runs last, once the words are sorted and the board size is set. The early returns above skip
    // it, having recorded their own message.
    CheckPlayable(*this, contentErrors_);
}

// Unlike ParseError() and DuplicateWords(), this triggers the parse, so call it first when those
// two are needed.
const std::vector<std::string>& LevelData::ContentErrors() {
    EnsureLoaded();
    return contentErrors_;
}

// Like the accessors after it, this may parse and so is not const, which is why functions that
// only read a level still take it by non-const reference.
const std::string& LevelData::Id() {
    EnsureLoaded();
    return id;
}
LevelData::Type LevelData::LevelType() {
    EnsureLoaded();
    return levelType;
}
const std::string& LevelData::Letters() {
    EnsureLoaded();
    return letters;
}
const std::vector<WordData>& LevelData::Words() {
    EnsureLoaded();
    return words;
}
int LevelData::BoardRows() {
    EnsureLoaded();
    return boardRows;
}
int LevelData::BoardCols() {
    EnsureLoaded();
    return boardCols;
}

// Both sides are lowered, so "Cat" finds "CAT". The result carries the level file's spelling,
// which is the one to use as a key into the saved state.
const WordData* LevelData::GetLevelWordData(const std::string& word) {
    std::string wanted = ToLower(word);
    for (const WordData& w : Words())
        if (ToLower(w.Word) == wanted) return &w;
    return nullptr;
}

// The orientation tells the two words at a crossing apart, which the cell alone cannot do.
const WordData* LevelData::GetLevelWordData(bool isVertical, int rIndex, int cIndex) {
    for (const WordData& w : Words())
        if (w.IsVerticalOnBoard == isVertical && w.Covers(rIndex, cIndex)) return &w;
    return nullptr;
}

const WordData* LevelData::GetLevelWordData(int row, int col, int& letterIndex) {
    letterIndex = 0;
    for (const WordData& w : Words()) {
        if (!w.Covers(row, col)) continue;
        // The distance from the start along the word's direction: a vertical word starting at row
        // 2 has letter 2 at row 4.
        letterIndex = w.IsVerticalOnBoard ? row - w.BoardRowStartIndex : col - w.BoardColStartIndex;
        return &w;
    }
    return nullptr;
}

}  // namespace brenvik
