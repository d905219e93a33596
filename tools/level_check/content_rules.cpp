/*
 * Loads the dictionary and the two word lists, traces an inflected word to its base through the
 * wording of its meaning, and finds the words a set of letters can spell. Load stops at the first
 * file that fails.
 */
#include "level_check/content_rules.h"

#include "content/word_lists.h"

namespace brenvik {

std::string ContentRules::BaseWordOf(const std::string& word) const {
    auto it = dictionary.find(word);
    if (it == dictionary.end()) return word;
    const std::string& m = it->second;
    // Meanings of inflected forms start "<form name> of <base>: ".
    size_t colon = m.find(": ");
    // Looks back from the colon for the nearest " of ". In "plural of cat: ..." of is 6 and colon
    // is 13, so the base is the 3 characters from 10 on: "cat".
    size_t of = m.rfind(" of ", colon);
    if (colon == std::string::npos || of == std::string::npos) return word;
    std::string base = m.substr(of + 4, colon - of - 4);
    return IsLowerAlpha(base) ? base : word;
}

bool ContentRules::SameBase(const std::string& a, const std::string& b) const {
    std::string ba = BaseWordOf(a), bb = BaseWordOf(b);
    // The last two tests matter when one word is the other's base but has a different base itself.
    return ba == bb || ba == b || bb == a;
}

std::vector<std::string_view> ContentRules::SpellableWords(std::string_view letters) const {
    if (spellIndex_.empty()) {
        for (const auto& [w, m] : dictionary) {
            if (w.size() < 3 || w.size() > 7 || !IsLowerAlpha(w)) continue;
            Counted c{w, {}};
            for (char ch : w) ++c.counts[ch - 'a'];
            // c.word is a view of the dictionary's key, so erasing that entry would leave it
            // dangling.
            spellIndex_.push_back(c);
        }
    }
    std::array<uint8_t, 26> have{};
    for (char ch : letters)
        if (ch >= 'a' && ch <= 'z') ++have[ch - 'a'];
    std::vector<std::string_view> out;
    for (const Counted& c : spellIndex_) {
        if (c.word.size() > letters.size()) continue;
        bool ok = true;
        // A letter may be used only as often as it is given: "noon" needs two n and two o.
        for (int i = 0; i < 26 && ok; ++i) ok = c.counts[i] <= have[i];
        if (ok) out.push_back(c.word);
    }
    return out;
}

bool ContentRules::Load(const std::filesystem::path& dictionaryDir,
                        const std::filesystem::path& srcDir, std::string* error) {
    for (char c = 'a'; c <= 'z'; ++c)
        if (!ReadMeaningFile(dictionaryDir / (std::string(1, c) + ".txt"), dictionary, error))
            return false;
    return ReadWordList(srcDir / "blocked.txt", blocked, error) &&
           ReadWordList(srcDir / "barred.txt", barred, error);
}

}  // namespace brenvik
