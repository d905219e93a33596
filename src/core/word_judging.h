#pragma once
// Judging a released word and recording found words, as plain values: each step reports what
// it changed (cells filled, crossing words completed) so the caller shows exactly that.
#include <optional>
#include <string>
#include <vector>

#include "core/dictionary.h"
#include "core/level_data.h"
#include "core/level_save_data.h"

namespace brenvik {

struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

enum class WordVerdict {
    AlreadyFound,  // in foundWords already (exact text)
    Target,        // a target word not found yet
    Invalid,       // neither a target word nor in the dictionary
    TooShort,      // a dictionary word of fewer than 3 letters
    Extra,         // a dictionary word that is not a target word
};

struct WordJudgement {
    WordVerdict verdict = WordVerdict::Invalid;
    const WordData* target = nullptr;     // the target word, when the word is one
    std::optional<ExtWordData> entry;     // the dictionary entry, when there is one
};

// Decides what a spelled word is; changes nothing.
WordJudgement JudgeWord(LevelData& level, const LevelSaveData& state, Dictionary& dictionary,
                        const std::string& word);

// What recording a word or letter changed.
struct RevealOutcome {
    std::vector<Cell> filledCells;  // cells that went from hidden to a letter
    // Crossing words completed by those cells, in letter order of the revealing word; each
    // was appended to foundWords.
    std::vector<const WordData*> completedCrossings;
    bool boardComplete = false;
};

// Writes letter i (or every letter) of w into its cell; cells outside the grid are skipped.
// Returns the cells that were hidden before.
std::vector<Cell> PlaceLetterOnCharacterGrid(LevelSaveData& state, const WordData& w, int i);
std::vector<Cell> PlaceWordOnCharacterGrid(LevelSaveData& state, const WordData& w);
// True when none of w's cells is hidden; then w is appended to foundWords.
bool CheckIsFoundWord(LevelSaveData& state, const WordData& w);
// Crossing words (other orientation, at w's cells) not yet found that are now complete.
std::vector<const WordData*> CheckForFoundWords(LevelData& level, LevelSaveData& state,
                                                const WordData& w);
// Every target word is in foundWords.
bool IsBoardComplete(LevelData& level, const LevelSaveData& state);

// Records a found target word: appends it, fills its cells on a grid, finds the crossings it
// completed.
RevealOutcome RecordFoundWord(LevelData& level, LevelSaveData& state, const WordData& w);
// A Grid level's saved grid that is not BoardRows x BoardCols (absent, or made from another
// version of the level file) would count its missing cells as revealed. Rebuilds it from the
// level, then reveals the state's found words and hinted letters in it again; the hint flags
// are kept. True when the grid was rebuilt.
bool RebuildMismatchedGrid(LevelData& level, LevelSaveData& state);

// Records a found extra word: one more extraWords, the word as spelled in foundWords.
void RecordExtraWord(LevelSaveData& state, const std::string& word);

}  // namespace brenvik
