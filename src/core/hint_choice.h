#pragma once
// Which letter a hint reveals, and revealing it, as plain values.
#include <optional>
#include <random>
#include <vector>

#include "core/level_data.h"
#include "core/level_save_data.h"
#include "core/word_judging.h"

namespace brenvik {

// The letter a hint would reveal in w, or -1: the first letter not yet hinted, moved on (on a
// grid) to the first letter whose cell is still hidden. -1 for a found word.
int GetHintIndex(LevelData& level, const LevelSaveData& state, const WordData& w);

struct HintPick {
    const WordData* word = nullptr;
    int letterIndex = 0;
};
// The single hint's letter: the word with the smallest hint index, the earlier word winning a
// tie; nullopt when no word has a letter left.
std::optional<HintPick> ChooseSingleHint(LevelData& level, const LevelSaveData& state);

// Which hints could reveal a letter now: the single and targeted hints while any word has a
// letter left (a grid: a hidden cell), the multi-letter hint only on a grid with a hidden cell.
struct AvailableHints {
    bool single = false;
    bool multi = false;
    bool target = false;
};
AvailableHints HintsThatCanReveal(LevelData& level, const LevelSaveData& state);

// Hidden cells, row by row from the top, left to right.
std::vector<Cell> HiddenCells(const LevelSaveData& state);

// What revealing one hinted letter changed.
struct HintReveal {
    std::vector<Cell> filledCells;
    // The hinted word itself became complete (and was appended to foundWords).
    bool wordCompleted = false;
    std::vector<const WordData*> completedCrossings;
    bool boardComplete = false;
};
// Marks letter i of w hinted; on a grid writes it and finds the words it completed; on a list
// level the word counts as found once all its letters are hinted.
HintReveal RevealHintLetter(LevelData& level, LevelSaveData& state, const WordData& w, int i);

// The multi-letter hint's picks: up to n hidden cells drawn uniformly without replacement,
// each with the word (the earlier at a crossing) and letter it belongs to.
std::vector<HintPick> ChooseMultiHintCells(LevelData& level, const LevelSaveData& state, int n,
                                           std::mt19937& rng);

}  // namespace brenvik
