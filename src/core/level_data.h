#pragma once
// One level's content: the level file's text, parsed on first use into its target words and
// board size. Catalogue entries, daily puzzles and special-pack levels all use this type.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/json_reader.h"

namespace brenvik {

struct WordData;

// Parsing is lazy: the content accessors parse the stored text on first use, once. A text that
// is not a JSON object, or a grid size outside 0..kMaxBoardSide, leaves a level with no words
// and a message in ParseError(); the problem is logged with sourcePath when one is set.
class LevelData {
public:
    enum class Type { Grid = 0, List = 1 };
    // Largest number of rows or columns a grid level may have.
    static constexpr int kMaxBoardSide = 64;
    // Most letters a wheel can show.
    static constexpr int kMaxWheelLetters = 12;

    // Stores the text; parses nothing.
    explicit LevelData(std::string levelFileContents);

    // Parses the stored text. Marks the level loaded first, so repeated calls do nothing.
    void ParseLevelFile();

    const std::string& Id();
    Type LevelType();
    const std::string& Letters();
    // Shorter words first; equal lengths in dictionary order.
    const std::vector<WordData>& Words();
    int BoardRows();
    int BoardCols();

    // Empty when the level could be read (or has not been parsed yet).
    const std::string& ParseError() const { return parseError_; }
    // Why the level cannot be played, one line each (empty for a playable level): the
    // ParseError, numbers of the wrong type or out of range, no id, a type other than 0 or 1,
    // wheel letters that are not 1 to kMaxWheelLetters letters a-z, no words, an empty word or
    // one not made of the wheel's letters, a grid word outside its grid, a coin outside its word.
    // The game leaves such a level out; the level checker reports the same lines.
    const std::vector<std::string>& ContentErrors();
    // Words the file listed more than once; only the first of each is kept.
    const std::vector<std::string>& DuplicateWords() const { return duplicateWords_; }

    // First word equal to `word` ignoring case; nullptr when none.
    const WordData* GetLevelWordData(const std::string& word);
    // First word of the given orientation whose cell range holds (rIndex, cIndex).
    const WordData* GetLevelWordData(bool isVertical, int rIndex, int cIndex);
    // First word of either orientation holding (row, col); letterIndex is its letter there (0
    // when none). At a crossing the earlier word of Words() wins.
    const WordData* GetLevelWordData(int row, int col, int& letterIndex);

    int PackIndex = 0;
    int CategoryIndex = 0;
    int LevelIndex = 0;
    int GameLevelNumber = 0;
    int PackLevelNumber = 0;
    int CategoryLevelNumber = 0;

    bool isLoaded = false;
    std::string levelFileContents;
    // Where ParseLevelFile gets the text when none is stored: the catalogue keeps only a way
    // to read each level's file until it is used, not the text of thousands of levels.
    std::function<std::optional<std::string>()> textSource;
    // Where the text came from, for log lines only; may stay empty.
    std::string sourcePath;

private:
    void EnsureLoaded() {
        if (!isLoaded) ParseLevelFile();
    }

    std::string id;
    Type levelType = Type::Grid;
    std::string letters;
    std::vector<WordData> words;
    int boardRows = 0;
    int boardCols = 0;
    std::string parseError_;
    std::vector<std::string> contentErrors_;
    std::vector<std::string> duplicateWords_;
};

// One target word of a level. Board positions are read for Grid levels only.
struct WordData {
    std::string Word;
    bool AwardCoins = false;
    bool IsVerticalOnBoard = false;
    int BoardRowStartIndex = 0;
    int BoardColStartIndex = 0;
    int BoardRowEndIndex = 0;
    int BoardColEndIndex = 0;
    // Letter positions carrying a coin; absent for List levels.
    std::optional<std::vector<int>> CoinIndices;

    WordData() = default;
    // A number of the wrong type or outside the grid's cap is named in *errors (its field
    // stays 0) so that no later sum can overflow.
    WordData(const Json& node, LevelData::Type type, std::vector<std::string>* errors = nullptr);

    // Board cell of letter i (vertical words run down, horizontal ones to the right).
    int RowOf(int i) const { return IsVerticalOnBoard ? BoardRowStartIndex + i : BoardRowStartIndex; }
    int ColOf(int i) const { return IsVerticalOnBoard ? BoardColStartIndex : BoardColStartIndex + i; }
    bool Covers(int row, int col) const {
        return BoardRowStartIndex <= row && row <= BoardRowEndIndex && BoardColStartIndex <= col &&
               col <= BoardColEndIndex;
    }
};

// Text comparison used for word order and look-ups.
std::string ToLower(std::string text);
// Dictionary order: letters compare ignoring case first, then lower case before upper case.
bool DictionaryLess(const std::string& a, const std::string& b);

}  // namespace brenvik
