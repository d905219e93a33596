#pragma once
// Makes one level at a time from a wheel word: chooses common target words spellable from its
// letters, lays a grid level out as a crossword, places coins and checks the result with the
// level checker. It remembers what earlier levels used (wheels, target sets, how often each
// word was a target) so a set of levels never repeats itself. The same seed and inputs give
// the same levels.
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "level_check/content_rules.h"

namespace brenvik {

struct LevelRecipe {
    std::string id;
    bool isList = false;
    int minWords = 3, maxWords = 5;
    int coinCells = 1;
    // Themed levels: at least half the targets, and the word the share step shows (the one at
    // the grid's top-left cell), are theme words or forms of them.
    const std::set<std::string>* theme = nullptr;
    // Words this set of levels never uses, neither as wheel nor as target.
    const std::set<std::string>* avoid = nullptr;
};

class LevelMaker {
public:
    ContentRules rules;
    std::map<std::string, int> tiers;   // SCOWL tier of each word
    std::map<std::string, long> spoken;  // spoken counts; empty when the list is absent
    int maxReuse = 12;                   // a word is a target in at most this many levels
    std::mt19937 rng;

    // Wheel words of a length in order of preference (frequent first, with some spread);
    // themed: only wheels that spell enough theme words, most theme words first.
    std::vector<std::string> Wheels(int letters, const LevelRecipe& recipe);
    // The level's JSON text, or empty when this wheel gives no level that keeps the rules.
    // On success the level counts as used (its wheel, targets and target set).
    std::string Make(const LevelRecipe& recipe, const std::string& base);
    // Counts a level that already exists (kept from an earlier run) as used; false with a
    // message when it does not pass the checker.
    bool Keep(const std::string& text, std::string* error);
    bool WheelUsed(const std::string& word) const;

    // Target uses are counted per set of levels (the catalogue's cap is not spent by the daily
    // puzzles): puts in the counts of the set that goes on and returns those of the one left.
    std::map<std::string, int> SwapUses(std::map<std::string, int> counts);
    const std::map<std::string, int>& Uses() const { return uses_; }

    bool Common(const std::string& w) const;
    bool Themed(const std::string& w, const std::set<std::string>& theme) const;
    double Frequency(const std::string& w) const;

private:
    struct Candidate {
        std::string word;
        double score;
    };
    bool Eligible(const std::string& w, const LevelRecipe& recipe) const;
    // A wheel word a little rarer than the targets, used once the common ones are spent.
    bool SpareWheel(const std::string& w) const;
    std::vector<std::string> SubWords(const std::string& letters, const LevelRecipe& recipe) const;
    std::vector<Candidate> Rank(const std::string& base, const std::vector<std::string>& subs,
                                const LevelRecipe& recipe);
    bool Conflicts(const std::vector<std::string>& chosen, const std::string& w) const;
    std::string Shuffled(const std::string& base, const std::vector<std::string>& targets);
    double Noise(double scale) { return scale * static_cast<double>(rng() % 1000) / 1000.0; }
    template <typename T>
    void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[rng() % i]);
    }
    static std::string SortedLetters(std::string w);
    static std::string SetKey(std::vector<std::string> targets);

    std::map<std::string, int> uses_;
    std::set<std::string> wheels_;      // sorted letters of every wheel used
    std::set<std::string> targetSets_;  // sorted target lists of every level made
};

}  // namespace brenvik
