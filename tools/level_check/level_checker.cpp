/*
 * Parses a level text and gathers the rules it breaks into a list of faults, so one run can report
 * several. CheckLevel drives it: parse, header checks, then CheckWords for the wheel and targets
 * and, for a grid, CheckGrid, which builds a map of letter cells and hands it to the tightness,
 * run and connection checks. Only a parse failure ends the run early. Checker writes into the
 * fault list that CheckLevel owns, and the summary is filled along the way, so CheckWords has to
 * run before the bonus words are counted.
 */
#include "level_check/level_checker.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "core/level_data.h"
#include "platform/json_reader.h"

namespace brenvik {
namespace {

// Ordered by row, then column, so it can key the maps and sets below.
struct Cell {
    int r, c;
    bool operator<(const Cell& o) const { return r != o.r ? r < o.r : c < o.c; }
};

std::string Where(int r, int c) {
    return "(" + std::to_string(r) + "," + std::to_string(c) + ")";
}

// An empty string fails, so an empty wheel is reported as bad letters as well as a wrong size.
bool AllLowerAlpha(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

class Checker {
public:
    Checker(const ContentRules& rules, std::vector<LevelFault>& faults)
        : rules_(rules), faults_(faults) {}

    void Add(LevelFaultKind kind, std::string message) {
        faults_.push_back({kind, std::move(message)});
    }

    // Records each target in the summary before testing it, so the summary lists malformed words
    // too.
    void CheckWords(LevelData& level, LevelSummary& s) {
        const std::string& letters = level.Letters();
        if (!AllLowerAlpha(letters))
            Add(LevelFaultKind::BadLetters, "wheel \"" + letters + "\" is not all letters a-z");
        int n = static_cast<int>(letters.size());
        if (n < kMinWheelLetters || n > kMaxWheelLetters)
            Add(LevelFaultKind::WheelSize, "wheel has " + std::to_string(n) + " letters, not 3 to 7");
        if (level.Words().empty()) Add(LevelFaultKind::NoWords, "no target words");
        for (const auto& d : level.DuplicateWords())
            Add(LevelFaultKind::DuplicateWord, "target \"" + d + "\" is listed twice");
        // Becomes true once a spellable target is as long as the wheel. Equal length plus
        // spellable means every letter is used: from "least", "stale" (5 of 5) counts and "seat"
        // (4 of 5) does not.
        bool full = false;
        for (const WordData& w : level.Words()) {
            const std::string& t = w.Word;
            s.targets.push_back(t);
            if (!AllLowerAlpha(t)) {
                Add(LevelFaultKind::BadLetters, "target \"" + t + "\" is not all letters a-z");
                // A word with other characters gets this one fault; spelling and dictionary tests
                // would only repeat it.
                continue;
            }
            if (static_cast<int>(t.size()) < kMinTargetLength)
                Add(LevelFaultKind::ShortWord, "target \"" + t + "\" has fewer than 3 letters");
            if (!SpellableFrom(t, letters))
                Add(LevelFaultKind::NotSpellable,
                    "target \"" + t + "\" cannot be spelled from \"" + letters + "\"");
            else if (t.size() == letters.size())
                full = true;
            if (rules_.blocked.count(t)) Add(LevelFaultKind::Blocked, "target \"" + t + "\" is blocked");
            if (rules_.barred.count(t)) Add(LevelFaultKind::Barred, "target \"" + t + "\" is barred");
            // The dictionary maps a word to its meaning, so an absent word and one with an empty
            // meaning are separate faults.
            auto it = rules_.dictionary.find(t);
            if (it == rules_.dictionary.end())
                Add(LevelFaultKind::NotInDictionary, "target \"" + t + "\" is not in the dictionary");
            else if (it->second.empty())
                Add(LevelFaultKind::NoMeaning, "target \"" + t + "\" has no meaning");
        }
        // With no targets at all, NoWords has already been reported.
        if (!level.Words().empty() && !full)
            Add(LevelFaultKind::NoFullWord, "no target uses every letter of \"" + letters + "\"");
        const auto& ws = level.Words();
        // Each pair is compared once. Equal words are left out because the duplicate check above
        // deals with them.
        for (size_t i = 0; i < ws.size(); ++i)
            for (size_t j = i + 1; j < ws.size(); ++j)
                if (ws[i].Word != ws[j].Word && rules_.SameBase(ws[i].Word, ws[j].Word))
                    Add(LevelFaultKind::InflectionPair,
                        "targets \"" + ws[i].Word + "\" and \"" + ws[j].Word + "\" share a base word");
    }

    // Lays the targets on a cell map and then checks the shape they form. An oversized grid is
    // reported and still examined; one with a side below 1 has no cells to examine.
    void CheckGrid(LevelData& level) {
        int rows = level.BoardRows(), cols = level.BoardCols();
        if (rows < 1 || cols < 1 || rows > kMaxGridSide || cols > kMaxGridSide) {
            Add(LevelFaultKind::GridSize, "grid is " + std::to_string(rows) + "x" +
                                              std::to_string(cols) + ", not within 1..10 a side");
            if (rows < 1 || cols < 1) return;
        }
        std::map<Cell, char> grid;
        // Targets by start cell and direction, to match against the letter runs.
        std::map<std::pair<Cell, bool>, std::string> starts;
        for (const WordData& w : level.Words()) {
            int len = static_cast<int>(w.Word.size());
            bool inside = true;
            for (int i = 0; i < len; ++i) {
                int r = w.RowOf(i), c = w.ColOf(i);
                if (r < 0 || c < 0 || r >= rows || c >= cols) inside = false;
            }
            // A word that leaves the grid is kept out of both maps, so the later checks see only
            // cells within rows and cols.
            if (!inside) {
                Add(LevelFaultKind::OutsideGrid, "target \"" + w.Word + "\" leaves the grid");
                continue;
            }
            starts[{{w.BoardRowStartIndex, w.BoardColStartIndex}, w.IsVerticalOnBoard}] = w.Word;
            for (int i = 0; i < len; ++i) {
                Cell cell{w.RowOf(i), w.ColOf(i)};
                // emplace keeps the letter that was there first, so at a mismatch the later checks
                // read the earlier word's letter.
                auto [it, fresh] = grid.emplace(cell, w.Word[i]);
                if (!fresh && it->second != w.Word[i])
                    Add(LevelFaultKind::CrossingMismatch,
                        "cell " + Where(cell.r, cell.c) + " is '" + std::string(1, it->second) +
                            "' and '" + std::string(1, w.Word[i]) + "' (\"" + w.Word + "\")");
            }
            // Indices count from 0 within the word and may not repeat. For a word of 4 letters,
            // the list 0, 3, 3, 4 gives two faults: the second 3, and 4.
            if (w.CoinIndices) {
                std::set<int> seen;
                for (int ci : *w.CoinIndices)
                    if (ci < 0 || ci >= len || !seen.insert(ci).second)
                        Add(LevelFaultKind::BadCoinIndex,
                            "coin index " + std::to_string(ci) + " of \"" + w.Word + "\" is invalid");
            }
        }
        // CheckConnected starts from the first cell, so the map must not be empty beyond this
        // point.
        if (grid.empty()) return;
        CheckTight(grid, rows, cols);
        CheckRuns(grid, starts, rows, cols);
        CheckConnected(grid);
    }

private:
    // The letters must touch all four edges of the declared grid. Letters in rows 0..2 of a grid
    // with 4 rows fail, since the last row used is 2 and not 3.
    void CheckTight(const std::map<Cell, char>& grid, int rows, int cols) {
        int minR = rows, maxR = -1, minC = cols, maxC = -1;
        for (const auto& [cell, ch] : grid) {
            minR = std::min(minR, cell.r);
            maxR = std::max(maxR, cell.r);
            minC = std::min(minC, cell.c);
            maxC = std::max(maxC, cell.c);
        }
        if (minR != 0 || minC != 0 || maxR != rows - 1 || maxC != cols - 1)
            Add(LevelFaultKind::GridNotTight,
                "letters fill rows " + std::to_string(minR) + ".." + std::to_string(maxR) +
                    " and columns " + std::to_string(minC) + ".." + std::to_string(maxC) +
                    " of a " + std::to_string(rows) + "x" + std::to_string(cols) + " grid");
    }

    // Reads the grid as a player would, first along rows and then along columns, and compares each
    // run of two or more letters with the target that starts there in that direction. A final pass
    // reports the targets no run matched, so errors show from both sides.
    void CheckRuns(const std::map<Cell, char>& grid,
                   const std::map<std::pair<Cell, bool>, std::string>& starts, int rows, int cols) {
        auto at = [&](int r, int c) {
            auto it = grid.find({r, c});
            return it == grid.end() ? '\0' : it->second;
        };
        // Keys of the targets whose run was exactly their word.
        std::set<std::pair<Cell, bool>> matched;
        for (bool vertical : {false, true}) {
            // One loop serves both directions: outer picks the line, inner walks along it, and the
            // cell lambda swaps the coordinates back for columns.
            int outer = vertical ? cols : rows, inner = vertical ? rows : cols;
            for (int o = 0; o < outer; ++o) {
                int i = 0;
                while (i < inner) {
                    auto cell = [&](int k) { return vertical ? Cell{k, o} : Cell{o, k}; };
                    if (!at(cell(i).r, cell(i).c)) {
                        ++i;
                        continue;
                    }
                    int j = i;
                    std::string run;
                    while (j < inner && at(cell(j).r, cell(j).c)) run += at(cell(j).r, cell(j).c), ++j;
                    // A single letter is normal here: it belongs to a word in the other direction.
                    if (run.size() >= 2) {
                        // The run must start where the target does and read the same. If "cat" is
                        // followed directly by an "s", the run is "cats" and "cat" does not match
                        // it.
                        auto it = starts.find({cell(i), vertical});
                        if (it == starts.end() || it->second != run)
                            Add(LevelFaultKind::StrayRun,
                                std::string(vertical ? "column" : "row") + " run \"" + run +
                                    "\" at " + Where(cell(i).r, cell(i).c) +
                                    " is not exactly one target (touching words?)");
                        else
                            matched.insert(it->first);
                    }
                    // Goes on after the run, so its tail is not read again as a shorter run.
                    i = j;
                }
            }
        }
        // Catches a target swallowed by a longer run that starts before it, where no lookup at its
        // own start cell takes place.
        for (const auto& [key, word] : starts)
            if (!matched.count(key))
                Add(LevelFaultKind::StrayRun,
                    "target \"" + word + "\" at " + Where(key.first.r, key.first.c) +
                        " runs into other letters");
    }

    // Flood fill from the first letter cell through its four side neighbours; diagonal contact
    // does not connect. If 9 of 12 cells are reached, the message reports 3.
    void CheckConnected(const std::map<Cell, char>& grid) {
        std::set<Cell> seen{grid.begin()->first};
        std::vector<Cell> todo{grid.begin()->first};
        while (!todo.empty()) {
            Cell c = todo.back();
            todo.pop_back();
            for (auto [dr, dc] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
                Cell n{c.r + dr, c.c + dc};
                // insert succeeds once per cell, so no cell is queued twice and the loop ends.
                if (grid.count(n) && seen.insert(n).second) todo.push_back(n);
            }
        }
        if (seen.size() != grid.size())
            Add(LevelFaultKind::Disconnected, std::to_string(grid.size() - seen.size()) +
                                                  " letter cells are not connected to the rest");
    }

    // Both are references and must outlive the Checker.
    const ContentRules& rules_;
    std::vector<LevelFault>& faults_;
};

}  // namespace

// The enum value is the index, so the names must stay in the order of LevelFaultKind. A new kind
// needs its name at the same position and a larger array size.
const char* FaultName(LevelFaultKind kind) {
    static constexpr std::array<const char*, 23> kNames{
        "not-json",        "bad-type",        "missing-id",   "bad-letters",  "wheel-size",
        "no-words",        "short-word",      "not-spellable", "not-in-dictionary",
        "no-meaning",      "blocked",         "barred",       "duplicate-word", "no-full-word",
        "inflection-pair", "grid-size",       "outside-grid", "grid-not-tight",
        "crossing-mismatch", "stray-run",     "disconnected", "bad-coin-index", "unplayable"};
    return kNames[static_cast<size_t>(kind)];
}

// Counts the wheel's letters and spends one for each letter of the word. "teeth" from "three"
// fails at the second t, whose count drops from 0 to -1. An empty word passes.
bool SpellableFrom(std::string_view word, std::string_view letters) {
    std::array<int, 256> count{};
    // The cast keeps the index within 0..255 where char is signed.
    for (char c : letters) ++count[static_cast<unsigned char>(c)];
    for (char c : word)
        if (--count[static_cast<unsigned char>(c)] < 0) return false;
    return true;
}

// Runs the checks in order and returns the faults found; an empty list means the level passed.
// Targets are appended to the summary, so the caller should pass a fresh one.
std::vector<LevelFault> CheckLevel(std::string_view fileText, const ContentRules& rules,
                                   LevelSummary* summary) {
    std::vector<LevelFault> faults;
    LevelSummary local;
    // The checks can write to s without testing whether the caller wanted a summary.
    LevelSummary& s = summary ? *summary : local;
    Checker check(rules, faults);

    LevelData level{std::string(fileText)};
    level.ParseLevelFile();
    if (!level.ParseError().empty()) {
        check.Add(LevelFaultKind::NotJson, "not a JSON object: " + level.ParseError());
        // Nothing more can be read from the text, and the caller's summary stays as it was.
        return faults;
    }
    // The parser reads any other type number as a grid; a shipped file must say 0 or 1.
    if (auto root = JsonReader::Parse(fileText)) {
        const auto& t = (*root)["type"];
        // The integer test comes first so that get<int> is not called on a string or another kind
        // of value.
        if (!t.is_number_integer() || (t.get<int>() != 0 && t.get<int>() != 1))
            check.Add(LevelFaultKind::BadType, "\"type\" is not 0 (grid) or 1 (list)");
    }
    for (const std::string& e : level.ContentErrors())
        check.Add(LevelFaultKind::Unplayable, "the game leaves it out: " + e);
    s.id = level.Id();
    s.isList = level.LevelType() == LevelData::Type::List;
    s.letters = level.Letters();
    if (s.id.empty()) check.Add(LevelFaultKind::MissingId, "no \"id\"");
    check.CheckWords(level, s);
    // A list level has no board, so its rows and cols are not filled in here.
    if (!s.isList) {
        s.rows = level.BoardRows();
        s.cols = level.BoardCols();
        check.CheckGrid(level);
    }
    // A set, so a target listed twice does not affect the count. With 14 spellable words of which
    // 5 are targets, 9 are bonus words.
    std::set<std::string> targets(s.targets.begin(), s.targets.end());
    s.bonusWords = 0;
    for (std::string_view w : rules.SpellableWords(s.letters))
        if (!targets.count(std::string(w))) ++s.bonusWords;
    return faults;
}

}  // namespace brenvik
