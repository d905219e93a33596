/*
 * Picks the letters that hints reveal and applies a reveal to the saved level state. The choosing
 * functions only read that state; RevealHintLetter changes it, through the hint flags, the
 * character grid and foundWords. A pick holds a pointer into the level's word list, so it must not
 * outlive the level.
 */
#include "core/hint_choice.h"

#include <algorithm>

namespace brenvik {

// Skips the leading run of hinted flags, then on a grid also cells that already show a letter. For
// CAT with flags true, false, false the scan starts at 1; if the cell of the A is already shown,
// the result is 2.
int GetHintIndex(LevelData& level, const LevelSaveData& state, const WordData& w) {
    if (state.HasFoundWord(w.Word)) return -1;
    const std::vector<bool>* flags = state.hintIndicesUsed.Find(w.Word);
    int n = static_cast<int>(w.Word.size());
    int nflags = flags ? static_cast<int>(flags->size()) : 0;
    // Letters past the end of a short saved flag list count as not hinted.
    int i = 0;
    while (i < nflags && (*flags)[i]) ++i;
    if (i >= n) return -1;
    if (level.LevelType() == LevelData::Type::Grid) {
        for (; i < n; ++i) {
            int r = w.RowOf(i), c = w.ColOf(i);
            if (state.InGrid(r, c) && state.characterGrid[r][c] == LevelSaveData::kHidden) return i;
        }
        return -1;
    }
    return i;
}

std::optional<HintPick> ChooseSingleHint(LevelData& level, const LevelSaveData& state) {
    std::optional<HintPick> best;
    for (const WordData& w : level.Words()) {
        int i = GetHintIndex(level, state, w);
        if (i < 0) continue;
        // Strictly less keeps the earlier word on a tie: indices 1, 0, 0 pick the second word.
        if (!best || i < best->letterIndex) best = HintPick{&w, i};
    }
    return best;
}

std::vector<Cell> HiddenCells(const LevelSaveData& state) {
    std::vector<Cell> out;
    for (int r = 0; r < static_cast<int>(state.characterGrid.size()); ++r)
        for (int c = 0; c < static_cast<int>(state.characterGrid[r].size()); ++c)
            if (state.characterGrid[r][c] == LevelSaveData::kHidden) out.push_back({r, c});
    return out;
}

AvailableHints HintsThatCanReveal(LevelData& level, const LevelSaveData& state) {
    AvailableHints out;
    if (level.LevelType() == LevelData::Type::Grid) {
        out.single = out.multi = out.target = !HiddenCells(state).empty();
    } else {
        out.single = out.target = ChooseSingleHint(level, state).has_value();
    }
    return out;
}

HintReveal RevealHintLetter(LevelData& level, LevelSaveData& state, const WordData& w, int i) {
    HintReveal out;
    std::vector<bool>* flags = state.hintIndicesUsed.Find(w.Word);
    if (!flags) {
        // A state with no flags for this word gets one false flag per letter, then looks the list
        // up again to mark it in place.
        state.hintIndicesUsed.Set(w.Word, std::vector<bool>(w.Word.size(), false));
        flags = state.hintIndicesUsed.Find(w.Word);
    }
    if (i >= 0 && i < static_cast<int>(flags->size())) (*flags)[i] = true;

    if (level.LevelType() == LevelData::Type::List) {
        bool all = std::all_of(flags->begin(), flags->end(), [](bool f) { return f; });
        if (all && !state.HasFoundWord(w.Word)) {
            state.foundWords.push_back(w.Word);
            out.wordCompleted = true;
        }
    } else {
        // The letter goes into the grid first, so the word checks below run on the updated state.
        out.filledCells = PlaceLetterOnCharacterGrid(state, w, i);
        // A word already found stays found once; only a newly completed one is recorded.
        if (!state.HasFoundWord(w.Word)) out.wordCompleted = CheckIsFoundWord(state, w);
        out.completedCrossings = CheckForFoundWords(level, state, w);
    }
    out.boardComplete = IsBoardComplete(level, state);
    return out;
}

std::vector<HintPick> ChooseMultiHintCells(LevelData& level, const LevelSaveData& state, int n,
                                           std::mt19937& rng) {
    std::vector<HintPick> picks;
    if (level.LevelType() != LevelData::Type::Grid) return picks;
    std::vector<Cell> cells = HiddenCells(state);
    // Each draw removes its cell, so with 3 hidden cells and n = 5 the loop ends after 3 draws.
    // The emptiness test also keeps cells.size() - 1 from wrapping round at zero.
    for (int k = 0; k < n && !cells.empty(); ++k) {
        std::uniform_int_distribution<size_t> pick(0, cells.size() - 1);
        size_t at = pick(rng);
        Cell cell = cells[at];
        cells.erase(cells.begin() + static_cast<long>(at));
        int letter = 0;
        // A cell that no word covers uses up a draw without adding a pick.
        if (const WordData* w = level.GetLevelWordData(cell.row, cell.col, letter))
            picks.push_back({w, letter});
    }
    return picks;
}

}  // namespace brenvik
