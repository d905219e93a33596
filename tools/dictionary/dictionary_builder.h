#pragma once
// Chooses the dictionary's words and their meanings from WordNet, the SCOWL word lists and our
// committed lists. A word is kept when it has a meaning: an override, a function-word meaning,
// its own most used WordNet sense, or (for an inflected form SCOWL lists) the sense of its base
// word with the form named ("plural of cat: ...").
#include <array>
#include <map>
#include <set>
#include <string>

#include "content/progress.h"
#include "dictionary/wordnet.h"

namespace brenvik {

struct DictionaryInputs {
    std::map<std::string, int> scowl;  // word -> lowest SCOWL tier listing it
    std::map<std::string, std::string> functionWords;
    std::map<std::string, std::string> overrides;
    std::set<std::string> blocked;
    std::set<std::string> vowelless;  // vowel-less words that are real words, not abbreviations
};

struct DictionaryStats {
    int fromOverride = 0, fromFunctionWords = 0, fromWordNet = 0, fromInflection = 0;
    int droppedBlocked = 0, droppedOffensive = 0, droppedNoVowel = 0, droppedNoMeaning = 0;
};

inline constexpr size_t kMinWordLength = 2;
inline constexpr size_t kMaxWordLength = 12;
inline constexpr size_t kMaxMeaningLength = 80;
// The meaning panel shows "WORD : meaning" on two lines: about 88 characters of it.
inline constexpr size_t kMeaningRowLength = 88;
inline size_t MeaningBudget(const std::string& word) {
    size_t row = kMeaningRowLength - 3 - word.size();  // " : " after the word
    return row < kMaxMeaningLength ? row : kMaxMeaningLength;
}

class DictionaryBuilder {
public:
    DictionaryBuilder(const WordNet& wordNet, const DictionaryInputs& inputs)
        : wn_(wordNet), in_(inputs) {}

    // word -> meaning, every word 2..12 letters a-z, every meaning non-empty ASCII.
    // progress, when given, counts the candidate words as they are judged.
    std::map<std::string, std::string> Build(DictionaryStats* stats = nullptr,
                                             Progress* progress = nullptr) const;

private:
    enum class LemmaVerdict { Meaning, Offensive, None };
    // Meaning of a lemma from its most used usable sense; only pos when onlyPos is set.
    LemmaVerdict LemmaMeaning(const std::string& lemma, const WordPos* onlyPos,
                              size_t maxLen, std::string& meaning) const;
    // Meaning of an inflected form from its base word; baseUses gets the base's use count.
    bool InflectionMeaning(const std::string& form, std::string& meaning, int* baseUses) const;
    int OwnUses(const std::string& word) const;

    const WordNet& wn_;
    const DictionaryInputs& in_;
};

}  // namespace brenvik
