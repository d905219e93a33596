/*
 * Grows a crossword on an unbounded plane, where coordinates may be negative until the layout is
 * shifted. Start must come first; each Add then tries the spots where the word shares a letter
 * with the layout and keeps the best scored one, and Normalise finally moves everything to (0, 0).
 * The letter map, the direction bits and the word list describe the same layout, so Place and
 * Normalise update them together.
 */
#include "level_gen/crossword_layout.h"

#include <algorithm>
#include <climits>

namespace brenvik {

// Skips CanPlace, which would refuse a word that crosses nothing. The word must not be empty, as
// Bounds needs a cell.
void CrosswordLayout::Start(const std::string& word) {
    cells_.clear();
    dirs_.clear();
    words_.clear();
    Place(word, 0, 0, false);
}

// True when the word crosses the layout at least once and makes no unwanted contact.
bool CrosswordLayout::CanPlace(const std::string& word, int r, int c, bool vertical) const {
    int dr = vertical ? 1 : 0, dc = vertical ? 0 : 1;
    int n = static_cast<int>(word.size());
    // The cells just before and just after the word must be empty, or it would join into a longer
    // run.
    if (cells_.count({r - dr, c - dc}) || cells_.count({r + dr * n, c + dc * n})) return false;
    int crossings = 0;
    int bit = vertical ? 2 : 1;
    for (int i = 0; i < n; ++i) {
        Cell cell{r + dr * i, c + dc * i};
        auto it = cells_.find(cell);
        if (it != cells_.end()) {
            // A shared cell needs the same letter and must not already belong to a word in this
            // direction.
            if (it->second != word[i] || (dirs_.at(cell) & bit)) return false;
            ++crossings;
        } else if (cells_.count({cell.first + dc, cell.second + dr}) ||
                   cells_.count({cell.first - dc, cell.second - dr})) {
            return false;  // a new letter beside another word
        }
    }
    // At least one letter must be new.
    return crossings >= 1 && crossings < n;
}

// Writes without checking. The direction bit is added to those present, so a crossing ends up as
// 3.
void CrosswordLayout::Place(const std::string& word, int r, int c, bool vertical) {
    int dr = vertical ? 1 : 0, dc = vertical ? 0 : 1;
    for (int i = 0; i < static_cast<int>(word.size()); ++i) {
        Cell cell{r + dr * i, c + dc * i};
        cells_[cell] = word[i];
        dirs_[cell] |= vertical ? 2 : 1;
    }
    words_.push_back({word, r, c, vertical});
}

// Without cells the results stay at INT_MAX and INT_MIN, so callers need a started layout.
void CrosswordLayout::Bounds(int& minR, int& maxR, int& minC, int& maxC) const {
    minR = minC = INT_MAX;
    maxR = maxC = INT_MIN;
    for (const auto& [cell, ch] : cells_) {
        minR = std::min(minR, cell.first);
        maxR = std::max(maxR, cell.first);
        minC = std::min(minC, cell.second);
        maxC = std::max(maxC, cell.second);
    }
}

int CrosswordLayout::Area() const {
    int a, b, c, d;
    Bounds(a, b, c, d);
    return (b - a + 1) * (d - c + 1);
}

bool CrosswordLayout::Add(const std::string& word, std::mt19937& rng) {
    struct Option {
        int r, c;
        bool vertical;
        int score;
    };
    std::vector<Option> options;
    int minR, maxR, minC, maxC;
    Bounds(minR, maxR, minC, maxC);
    for (const auto& [cell, ch] : cells_) {
        for (int i = 0; i < static_cast<int>(word.size()); ++i) {
            if (word[i] != ch) continue;
            bool vertical = dirs_.at(cell) & 1;  // cross a horizontal word vertically
            // Both directions are taken at this cell.
            if ((dirs_.at(cell) & 3) == 3) continue;
            // Steps back from the shared cell to the word's start: crossing at letter 2 on row 0
            // starts a vertical word on row -2.
            int r = vertical ? cell.first - i : cell.first;
            int c = vertical ? cell.second : cell.second - i;
            if (!CanPlace(word, r, c, vertical)) continue;
            int n = static_cast<int>(word.size());
            int r2 = vertical ? r + n - 1 : r, c2 = vertical ? c : c + n - 1;
            int rows = std::max(maxR, r2) - std::min(minR, r) + 1;
            int cols = std::max(maxC, c2) - std::min(minC, c) + 1;
            if (rows > maxSide_ || cols > maxSide_) continue;
            // Small, squarish grids read best on a phone board.
            int score = rows * cols * 4 + std::abs(rows - cols) * 3 +
                        static_cast<int>(rng() % 6);
            // A 4x5 grid scores 80 + 3 plus 0 to 5, and a 5x5 grid 100 plus 0 to 5, so the random
            // part only decides between close options.
            options.push_back({r, c, vertical, score});
        }
    }
    if (options.empty()) return false;
    auto best = std::min_element(options.begin(), options.end(),
                                 [](const Option& a, const Option& b) { return a.score < b.score; });
    Place(word, best->r, best->c, best->vertical);
    return true;
}

// Map keys cannot be changed in place, so both maps are rebuilt with shifted keys.
std::pair<int, int> CrosswordLayout::Normalise() {
    int minR, maxR, minC, maxC;
    Bounds(minR, maxR, minC, maxC);
    std::map<Cell, char> cells;
    std::map<Cell, int> dirs;
    for (const auto& [cell, ch] : cells_) cells[{cell.first - minR, cell.second - minC}] = ch;
    for (const auto& [cell, d] : dirs_) dirs[{cell.first - minR, cell.second - minC}] = d;
    cells_ = std::move(cells);
    dirs_ = std::move(dirs);
    for (auto& w : words_) {
        w.row -= minR;
        w.col -= minC;
    }
    return {maxR - minR + 1, maxC - minC + 1};
}

bool CrosswordLayout::IsCrossing(int row, int col) const {
    auto it = dirs_.find({row, col});
    return it != dirs_.end() && it->second == 3;
}

}  // namespace brenvik
