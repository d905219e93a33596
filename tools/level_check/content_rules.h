#pragma once
// What a level's words are judged against: the dictionary as the game reads it, and our
// blocked and barred lists. Shared by the level checker and the level generator.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

// Limits every shipped level and the catalogue as a whole keep to.
inline constexpr int kMinWheelLetters = 3;
inline constexpr int kMaxWheelLetters = 7;
inline constexpr int kMinTargetLength = 3;
inline constexpr int kMaxGridSide = 10;
// A word may be a target in at most this many levels of the catalogue.
inline constexpr int kMaxTargetReuse = 24;

struct ContentRules {
    std::map<std::string, std::string> dictionary;  // word -> meaning
    std::set<std::string> blocked;
    std::set<std::string> barred;

    bool InDictionary(const std::string& w) const { return dictionary.count(w) > 0; }
    // The word an inflected form was made from ("plural of cat: ..." -> "cat"), else the word.
    std::string BaseWordOf(const std::string& word) const;
    // True when one word is an inflection of the other, or both of one base (plan/plans).
    bool SameBase(const std::string& a, const std::string& b) const;

    // Dictionary words of 3 to 7 letters spellable from letters; an index of letter counts is
    // built on first use, so change the dictionary before the first call only.
    std::vector<std::string_view> SpellableWords(std::string_view letters) const;

    // Reads the dictionary files from folder (a.txt..z.txt) and the lists from srcDir.
    bool Load(const std::filesystem::path& dictionaryDir, const std::filesystem::path& srcDir,
              std::string* error);

private:
    struct Counted {
        std::string_view word;
        std::array<uint8_t, 26> counts;
    };
    mutable std::vector<Counted> spellIndex_;
};

}  // namespace brenvik
