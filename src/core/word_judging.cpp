/*
 * Judges a submitted word and records it in the level's saved state, which is changed in place.
 * JudgeWord only reads that state. RecordFoundWord adds the word, fills its cells, looks for
 * crossing words completed by them and then tests the board; each later step depends on what the
 * earlier ones wrote. RebuildMismatchedGrid uses the same placing functions to redraw a grid from
 * found words and hint flags.
 */
#include "core/word_judging.h"

#include <algorithm>

namespace brenvik {

WordJudgement JudgeWord(LevelData& level, const LevelSaveData& state, Dictionary& dictionary,
                        const std::string& word) {
    WordJudgement j;
    j.target = level.GetLevelWordData(word);
    j.entry = dictionary.Find(word);
    // The order of the cases decides the verdict. A target counts even when it is short or not in
    // the dictionary: a two-letter target gives Target, while any other two-letter dictionary word
    // gives TooShort. A word found before gives AlreadyFound whatever else it is.
    if (state.HasFoundWord(word))
        j.verdict = WordVerdict::AlreadyFound;
    else if (j.target)
        j.verdict = WordVerdict::Target;
    else if (!j.entry)
        j.verdict = WordVerdict::Invalid;
    else if (word.size() < 3)
        j.verdict = WordVerdict::TooShort;
    else
        j.verdict = WordVerdict::Extra;
    return j;
}

std::vector<Cell> PlaceLetterOnCharacterGrid(LevelSaveData& state, const WordData& w, int i) {
    std::vector<Cell> filled;
    if (i < 0 || i >= static_cast<int>(w.Word.size())) return filled;
    int r = w.RowOf(i), c = w.ColOf(i);
    if (!state.InGrid(r, c)) return filled;
    char16_t& cell = state.characterGrid[r][c];
    // Only a cell that was hidden is reported as filled. A letter already shown by a crossing word
    // is written again but not returned.
    if (cell == LevelSaveData::kHidden) filled.push_back({r, c});
    // The cast stops a negative char from being sign-extended into a different char16_t value.
    cell = static_cast<unsigned char>(w.Word[i]);
    return filled;
}

std::vector<Cell> PlaceWordOnCharacterGrid(LevelSaveData& state, const WordData& w) {
    std::vector<Cell> filled;
    for (int i = 0; i < static_cast<int>(w.Word.size()); ++i)
        for (Cell c : PlaceLetterOnCharacterGrid(state, w, i)) filled.push_back(c);
    return filled;
}

// Besides testing, this adds the word to foundWords on success, so the caller must first make sure
// it is not there yet. Cells outside the grid are passed over and do not count as hidden.
bool CheckIsFoundWord(LevelSaveData& state, const WordData& w) {
    for (int i = 0; i < static_cast<int>(w.Word.size()); ++i) {
        int r = w.RowOf(i), c = w.ColOf(i);
        if (state.InGrid(r, c) && state.characterGrid[r][c] == LevelSaveData::kHidden)
            return false;
    }
    state.foundWords.push_back(w.Word);
    return true;
}

std::vector<const WordData*> CheckForFoundWords(LevelData& level, LevelSaveData& state,
                                                const WordData& w) {
    std::vector<const WordData*> out;
    for (int i = 0; i < static_cast<int>(w.Word.size()); ++i) {
        // Looks at each cell for a word running the other way. If "cat" across supplies the last
        // hidden letter of "bar" down, "bar" is found here without being entered.
        const WordData* crossing =
            level.GetLevelWordData(!w.IsVerticalOnBoard, w.RowOf(i), w.ColOf(i));
        // HasFoundWord must come first, because CheckIsFoundWord would add an already found word a
        // second time.
        if (crossing && !state.HasFoundWord(crossing->Word) && CheckIsFoundWord(state, *crossing))
            out.push_back(crossing);
    }
    return out;
}

bool IsBoardComplete(LevelData& level, const LevelSaveData& state) {
    for (const WordData& w : level.Words())
        if (!state.HasFoundWord(w.Word)) return false;
    return true;
}

RevealOutcome RecordFoundWord(LevelData& level, LevelSaveData& state, const WordData& w) {
    RevealOutcome out;
    // Added without a duplicate check, so the word must not have been found before.
    // IsBoardComplete below relies on this entry.
    state.foundWords.push_back(w.Word);
    if (level.LevelType() == LevelData::Type::Grid) {
        out.filledCells = PlaceWordOnCharacterGrid(state, w);
        out.completedCrossings = CheckForFoundWords(level, state, w);
    }
    out.boardComplete = IsBoardComplete(level, state);
    return out;
}

bool RebuildMismatchedGrid(LevelData& level, LevelSaveData& state) {
    if (level.LevelType() != LevelData::Type::Grid) return false;
    int rows = level.BoardRows(), cols = level.BoardCols();
    const auto& grid = state.characterGrid;
    // A 5 x 7 board needs exactly 5 rows of 7 cells each; a single short row is enough to cause a
    // rebuild.
    bool fits = static_cast<int>(grid.size()) == rows &&
                std::all_of(grid.begin(), grid.end(),
                            [cols](const auto& row) { return static_cast<int>(row.size()) == cols; });
    if (fits) return false;

    // This has to be a copy, since Initialize overwrites the flags that tell which letters were
    // hinted.
    HintIndices saved = state.hintIndicesUsed;
    state.characterGrid.clear();
    state.Initialize(level);  // sets every word's flags to false
    for (const auto& [word, flags] : saved) state.hintIndicesUsed.Set(word, flags);
    for (const WordData& w : level.Words()) {
        // A found word shows all its letters, so its hint flags need no look.
        if (state.HasFoundWord(w.Word)) {
            PlaceWordOnCharacterGrid(state, w);
            continue;
        }
        const std::vector<bool>* flags = state.hintIndicesUsed.Find(w.Word);
        // The saved flags may differ in length from the word: 3 flags for a 5-letter word means
        // only 3 are read. No entry gives 0.
        int n = flags ? static_cast<int>(std::min(flags->size(), w.Word.size())) : 0;
        for (int i = 0; i < n; ++i)
            if ((*flags)[i]) PlaceLetterOnCharacterGrid(state, w, i);
    }
    return true;
}

// Extra words share foundWords with targets, so JudgeWord answers AlreadyFound when one is entered
// again. IsBoardComplete looks up only the level's own words and is not affected.
void RecordExtraWord(LevelSaveData& state, const std::string& word) {
    state.extraWords += 1;
    state.foundWords.push_back(word);
}

}  // namespace brenvik
