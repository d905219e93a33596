#pragma once
// Lays words out as a connected crossword: each word after the first crosses one already
// placed, no two words touch side by side or end to end, and the grid stays within a limit.
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace brenvik {

struct PlacedWord {
    std::string word;
    int row = 0, col = 0;  // of the first letter, in grid coordinates once Normalise ran
    bool vertical = false;
};

class CrosswordLayout {
public:
    explicit CrosswordLayout(int maxSide) : maxSide_(maxSide) {}

    // Places the first word horizontally at the origin.
    void Start(const std::string& word);
    // Places word where it crosses the layout and keeps the grid smallest (ties broken by rng).
    // False, and nothing changed, when it fits nowhere.
    bool Add(const std::string& word, std::mt19937& rng);
    // Shifts the layout so its top-left letter cell is (0, 0); returns (rows, cols).
    std::pair<int, int> Normalise();

    const std::vector<PlacedWord>& Words() const { return words_; }
    // Cells where a horizontal and a vertical word cross.
    bool IsCrossing(int row, int col) const;
    int Area() const;

private:
    using Cell = std::pair<int, int>;
    bool CanPlace(const std::string& word, int r, int c, bool vertical) const;
    void Place(const std::string& word, int r, int c, bool vertical);
    void Bounds(int& minR, int& maxR, int& minC, int& maxC) const;

    int maxSide_;
    std::map<Cell, char> cells_;
    std::map<Cell, int> dirs_;  // bit 1: part of a horizontal word, bit 2: of a vertical one
    std::vector<PlacedWord> words_;
};

}  // namespace brenvik
