/*
 * Turns a base word into the text of a finished level. Wheels offers base words, strongest first;
 * Make picks targets from the words its letters spell, lays them out, writes the JSON and passes
 * it through CheckLevel, returning an empty string when any stage fails. Make and Keep record
 * wheels, target sets and word uses, and later calls read these to avoid repeats and overused
 * words. Levels that already exist must therefore go through Keep before new ones are made.
 */
#include "level_gen/level_maker.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "core/level_data.h"
#include "level_check/level_checker.h"
#include "level_gen/crossword_layout.h"
#include "platform/json_reader.h"

namespace brenvik {
namespace {

// Lower tiers are more common words, and the tier limits here are inclusive.
constexpr int kTargetTier = 35;
constexpr int kThemeTier = 50;        // theme words may be a little rarer ("elk", "yam")
constexpr long kTargetFloor = 40;     // spoken count a target needs, when counts are known
constexpr long kThemeFloor = 8;
constexpr long kWheelFloor = 120;     // wheels below this count come after the others
constexpr int kSpareWheelTier = 50;   // when common wheels run out, somewhat rarer words serve
constexpr long kSpareWheelFloor = 20;

}  // namespace

// The strict test for ordinary targets; a word without a tier fails. With tier 35 a spoken count
// of 40 passes and 39 does not.
bool LevelMaker::Common(const std::string& w) const {
    auto t = tiers.find(w);
    if (t == tiers.end() || t->second > kTargetTier) return false;
    if (rules.barred.count(w) || rules.blocked.count(w) || !rules.InDictionary(w)) return false;
    if (rules.BaseWordOf(w).size() < 3) return false;  // "mas", "pas": forms of tiny words
    // An empty table means counts are not known, and the tier alone decides. Once there are
    // counts, a word missing from them fails.
    if (!spoken.empty()) {
        auto s = spoken.find(w);
        if (s == spoken.end() || s->second < kTargetFloor) return false;
    }
    return true;
}

// An inflected form counts as themed when its base word is in the theme.
bool LevelMaker::Themed(const std::string& w, const std::set<std::string>& theme) const {
    return theme.count(w) > 0 || theme.count(rules.BaseWordOf(w)) > 0;
}

// Decides whether a word may be a target in this recipe. The avoid list wins over everything, then
// common words pass, and the rest must be in the theme and meet its looser limits: a themed word
// of tier 45 with count 10 passes here though Common refuses it.
bool LevelMaker::Eligible(const std::string& w, const LevelRecipe& recipe) const {
    if (recipe.avoid && recipe.avoid->count(w)) return false;
    if (Common(w)) return true;
    if (!recipe.theme || !Themed(w, *recipe.theme)) return false;
    auto t = tiers.find(w);
    if (t == tiers.end() || t->second > kThemeTier) return false;
    if (rules.barred.count(w) || rules.blocked.count(w) || !rules.InDictionary(w)) return false;
    if (rules.BaseWordOf(w).size() < 3) return false;
    if (!spoken.empty()) {
        auto s = spoken.find(w);
        if (s == spoken.end() || s->second < kThemeFloor) return false;
    }
    return true;
}

// Looser limits for the base word alone. Make adds the base to the targets itself, so it need not
// pass Eligible.
bool LevelMaker::SpareWheel(const std::string& w) const {
    auto t = tiers.find(w);
    if (t == tiers.end() || t->second > kSpareWheelTier) return false;
    if (rules.barred.count(w) || rules.blocked.count(w) || !rules.InDictionary(w)) return false;
    if (rules.BaseWordOf(w).size() < 3) return false;
    if (spoken.empty()) return true;
    auto s = spoken.find(w);
    return s != spoken.end() && s->second >= kSpareWheelFloor;
}

// A rough scale for scoring, not a count. A spoken count of 999 gives 3.0; without counts, tier 35
// gives 35 / 12, about 2.9. Unknown words give 0.
double LevelMaker::Frequency(const std::string& w) const {
    if (!spoken.empty()) {
        auto s = spoken.find(w);
        return s == spoken.end() ? 0.0 : std::log10(static_cast<double>(s->second) + 1.0);
    }
    auto t = tiers.find(w);
    return t == tiers.end() ? 0.0 : (70 - t->second) / 12.0;
}

// Anagrams share one key: "least" and "stale" both become "aelst", so they count as the same
// wheel.
std::string LevelMaker::SortedLetters(std::string w) {
    std::sort(w.begin(), w.end());
    return w;
}

// Sorted first, so the order of the targets does not matter: "tea" and "eat" give "eat tea "
// either way.
std::string LevelMaker::SetKey(std::vector<std::string> targets) {
    std::sort(targets.begin(), targets.end());
    std::string key;
    for (const auto& w : targets) key += w + " ";
    return key;
}

bool LevelMaker::WheelUsed(const std::string& word) const {
    return wheels_.count(SortedLetters(word)) > 0;
}

// Installs other use counts and returns the old ones, so a caller can put them back later.
// Recorded wheels and target sets are not affected.
std::map<std::string, int> LevelMaker::SwapUses(std::map<std::string, int> counts) {
    return std::exchange(uses_, std::move(counts));
}

// The result can include the base word itself, which Rank then drops.
std::vector<std::string> LevelMaker::SubWords(const std::string& letters,
                                              const LevelRecipe& recipe) const {
    std::vector<std::string> out;
    for (std::string_view w : rules.SpellableWords(letters))
        if (Eligible(std::string(w), recipe)) out.push_back(std::string(w));
    return out;
}

// Lists the unused words of this length that can serve as a base, best first. With a theme, a word
// must also offer enough themed targets.
std::vector<std::string> LevelMaker::Wheels(int letters, const LevelRecipe& recipe) {
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [w, tier] : tiers) {
        if (static_cast<int>(w.size()) != letters || WheelUsed(w)) continue;
        if (recipe.avoid && recipe.avoid->count(w)) continue;
        bool common = Common(w);
        if (!common && !SpareWheel(w)) continue;
        // Inflected forms ("walked") and rarer words make weaker wheels: they come later.
        double score = Frequency(w) + Noise(1.0);
        // Before noise, an inflected word with count 99 gets 2.0 - 1.0 for its form - 0.7 for
        // being under the wheel floor, so 0.3.
        if (rules.BaseWordOf(w) != w) score -= 1.0;
        if (!spoken.empty() && spoken.count(w) && spoken.at(w) < kWheelFloor) score -= 0.7;
        if (!common) score -= 3.0;
        if (recipe.theme) {
            // Counts bases, not words, because two forms of one base cannot both be targets.
            std::set<std::string> themedBases;
            for (const auto& s : SubWords(w, recipe))
                if (Themed(s, *recipe.theme)) themedBases.insert(rules.BaseWordOf(s));
            // Half of minWords, rounded up: 5 needs 3 themed bases and 4 needs 2.
            int need = (recipe.minWords + 1) / 2;
            if (static_cast<int>(themedBases.size()) < need) continue;
            // The number of themed bases now weighs most. Four bases, an earlier score of 2.0 and
            // a themed wheel give 3.2 + 0.6 + 2.0 = 5.8.
            score = 0.8 * static_cast<double>(themedBases.size()) + 0.3 * score +
                    (Themed(w, *recipe.theme) ? 2.0 : 0.0);
        }
        // Negated so that the ascending sort puts the best first.
        order.emplace_back(-score, w);
    }
    std::sort(order.begin(), order.end());
    std::vector<std::string> out;
    for (auto& [s, w] : order) out.push_back(std::move(w));
    return out;
}

// Orders the possible targets by score and leaves out the base and words at the reuse limit.
std::vector<LevelMaker::Candidate> LevelMaker::Rank(const std::string& base,
                                                    const std::vector<std::string>& subs,
                                                    const LevelRecipe& recipe) {
    std::vector<Candidate> out;
    for (const auto& w : subs) {
        if (w == base || uses_[w] >= maxReuse) continue;
        // Longer words gain and reused ones lose: count 999, 5 letters and 2 uses give 3.0 + 3.0 -
        // 0.7 = 5.3 before noise.
        double s = Frequency(w) + 0.6 * static_cast<double>(w.size()) - 0.35 * uses_[w] +
                   Noise(1.5);
        if (recipe.theme && Themed(w, *recipe.theme)) s += 4.0;
        out.push_back({w, s});
    }
    std::sort(out.begin(), out.end(),
              [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    return out;
}

// Keeps out what CheckLevel would report as a duplicate word or an inflection pair.
bool LevelMaker::Conflicts(const std::vector<std::string>& chosen, const std::string& w) const {
    for (const auto& c : chosen)
        if (c == w || rules.SameBase(c, w)) return true;
    return false;
}

// Looks for a letter order that does not itself spell a target. Each try shuffles the base afresh,
// and after 20 misses the base order is returned.
std::string LevelMaker::Shuffled(const std::string& base, const std::vector<std::string>& targets) {
    std::string letters = base;
    for (int tries = 0; tries < 20; ++tries) {
        std::vector<char> v(letters.begin(), letters.end());
        Shuffle(v);
        std::string s(v.begin(), v.end());
        if (std::find(targets.begin(), targets.end(), s) == targets.end()) return s;
    }
    return letters;
}

namespace {

// The word the share step shows: the first target, in the game's word order (shorter first,
// then alphabetical), whose cells include the top-left cell.
const PlacedWord* TopLeftWord(const std::vector<PlacedWord>& placed) {
    // Stays null when no word covers (0, 0), which can happen even in a normalised layout. The
    // caller must normalise first, since the test uses absolute coordinates.
    const PlacedWord* best = nullptr;
    for (const PlacedWord& p : placed) {
        int n = static_cast<int>(p.word.size());
        bool covers = p.vertical ? (p.col == 0 && p.row <= 0 && p.row + n - 1 >= 0)
                                 : (p.row == 0 && p.col <= 0 && p.col + n - 1 >= 0);
        if (!covers) continue;
        if (!best || p.word.size() < best->word.size() ||
            (p.word.size() == best->word.size() && p.word < best->word))
            best = &p;
    }
    return best;
}

}  // namespace

// Makes one level from the base, or returns an empty string. Nothing is recorded as used until the
// level has passed its check, so a failed base leaves the wheels and target sets as they were.
std::string LevelMaker::Make(const LevelRecipe& recipe, const std::string& base) {
    if (uses_[base] >= maxReuse || WheelUsed(base)) return {};
    std::vector<std::string> subs = SubWords(base, recipe);
    auto themed = [&](const std::string& w) { return recipe.theme && Themed(w, *recipe.theme); };
    std::vector<std::string> best;
    CrosswordLayout bestLayout(kMaxGridSide);
    int bestArea = 1 << 30;
    // A grid gets ten attempts because the order of words decides what fits; a list has no layout
    // to improve.
    for (int attempt = 0; attempt < (recipe.isList ? 1 : 10); ++attempt) {
        std::vector<Candidate> ranked = Rank(base, subs, recipe);
        // The base always comes first, which gives the level its target that uses every letter.
        std::vector<std::string> chosen{base};
        int themedCount = themed(base) ? 1 : 0;
        CrosswordLayout layout(kMaxGridSide);
        layout.Start(base);
        for (const auto& c : ranked) {
            if (static_cast<int>(chosen.size()) >= recipe.maxWords) break;
            if (Conflicts(chosen, c.word)) continue;
            // With 3 chosen and 1 themed, another word outside the theme is skipped, as 2 < 4.
            // With 2 themed it may join, making 2 of 4.
            bool isThemed = themed(c.word);
            // A themed level keeps at least half of its targets in the theme.
            if (recipe.theme && !isThemed &&
                2 * themedCount < static_cast<int>(chosen.size()) + 1)
                continue;
            // Must be the last test, because a successful Add has already placed the word.
            if (!recipe.isList && !layout.Add(c.word, rng)) continue;
            chosen.push_back(c.word);
            themedCount += isThemed ? 1 : 0;
        }
        if (static_cast<int>(chosen.size()) < recipe.minWords) continue;
        if (recipe.theme) {
            // Still needed after the loop: a base outside the theme that found no themed partner
            // has 0 of 1.
            if (2 * themedCount < static_cast<int>(chosen.size())) continue;
            if (!recipe.isList) {
                // Normalises a copy to find the word on the top-left cell; the layout itself is
                // shifted later, if it wins.
                CrosswordLayout shifted = layout;
                shifted.Normalise();
                const PlacedWord* shown = TopLeftWord(shifted.Words());
                if (!shown || !themed(shown->word)) continue;
            }
        }
        int area = recipe.isList ? 0 : layout.Area();
        // More words win first; with equal numbers the smaller grid wins.
        if (chosen.size() > best.size() || (chosen.size() == best.size() && area < bestArea)) {
            best = chosen;
            bestArea = area;
            bestLayout = layout;
        }
    }
    if (static_cast<int>(best.size()) < recipe.minWords) return {};
    std::string setKey = SetKey(best);
    if (targetSets_.count(setKey)) return {};

    Json level = Json::object();
    level["id"] = recipe.id;
    level["type"] = recipe.isList ? 1 : 0;
    level["letters"] = Shuffled(base, best);
    Json words = Json::array();
    if (recipe.isList) {
        size_t coinWord = rng() % best.size();
        for (size_t i = 0; i < best.size(); ++i)
            words.push_back({{"word", best[i]}, {"awardCoins", i == coinWord}});
    } else {
        // Must run before the words are read below, as it shifts their rows and columns to match
        // the grid.
        auto [rows, cols] = bestLayout.Normalise();
        level["rowCount"] = rows;
        level["colCount"] = cols;
        // Coins sit on cells of one word only, so no cell is paid twice.
        std::vector<std::pair<size_t, int>> free;
        const auto& placed = bestLayout.Words();
        for (size_t wi = 0; wi < placed.size(); ++wi)
            for (int i = 0; i < static_cast<int>(placed[wi].word.size()); ++i) {
                int r = placed[wi].vertical ? placed[wi].row + i : placed[wi].row;
                int c = placed[wi].vertical ? placed[wi].col : placed[wi].col + i;
                // A crossing belongs to two words, so it is left out.
                if (!bestLayout.IsCrossing(r, c)) free.emplace_back(wi, i);
            }
        Shuffle(free);
        std::map<size_t, std::vector<int>> coins;
        // Takes the first coinCells entries of the shuffled list, or all of them when there are
        // fewer.
        for (int k = 0; k < recipe.coinCells && k < static_cast<int>(free.size()); ++k)
            coins[free[k].first].push_back(free[k].second);
        for (size_t wi = 0; wi < placed.size(); ++wi) {
            // A word that drew no coin gets an empty list here, and so awardCoins false.
            std::vector<int> ci = coins[wi];
            std::sort(ci.begin(), ci.end());
            words.push_back({{"word", placed[wi].word},
                             {"awardCoins", !ci.empty()},
                             {"vertical", placed[wi].vertical},
                             {"rowIndex", placed[wi].row},
                             {"colIndex", placed[wi].col},
                             {"coinIndices", ci}});
        }
    }
    level["words"] = words;
    // One line per word keeps the files small and still easy to read in a diff.
    std::string text = "{\"id\":" + Json(recipe.id).dump() + ",\"type\":" + level["type"].dump() +
                       ",\"letters\":" + level["letters"].dump();
    if (!recipe.isList)
        text += ",\"rowCount\":" + level["rowCount"].dump() + ",\"colCount\":" +
                level["colCount"].dump();
    text += ",\"words\":[";
    for (size_t i = 0; i < words.size(); ++i) text += (i ? ",\n " : "\n ") + words[i].dump();
    text += "\n]}\n";
    // Checks the final text, so a mistake in layout or writing is caught as it would be in a
    // shipped file.
    auto faults = CheckLevel(text, rules);
    if (!faults.empty()) {
        std::cerr << "generated level " << recipe.id << " fails: " << FaultName(faults[0].kind)
                  << ": " << faults[0].message << "\n";
        return {};
    }
    // Recorded only now, so later calls refuse this wheel and target set and rank its words lower.
    targetSets_.insert(setKey);
    wheels_.insert(SortedLetters(base));
    for (const auto& t : best) ++uses_[t];
    return text;
}

// Registers an existing level as Make does its own. A level with faults records nothing, and the
// first fault goes to error when one is given.
bool LevelMaker::Keep(const std::string& text, std::string* error) {
    LevelSummary s;
    auto faults = CheckLevel(text, rules, &s);
    if (!faults.empty()) {
        if (error) *error = std::string(FaultName(faults[0].kind)) + ": " + faults[0].message;
        return false;
    }
    // The file holds shuffled letters; sorting them gives the same key as sorting the base word.
    wheels_.insert(SortedLetters(s.letters));
    targetSets_.insert(SetKey(s.targets));
    for (const auto& t : s.targets) ++uses_[t];
    return true;
}

}  // namespace brenvik
