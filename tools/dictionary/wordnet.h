#pragma once
// Read-only view of a WordNet database folder (index.*, data.*, *.exc, cntlist.rev). The data
// files are kept in memory whole, so a synset is read straight from its byte offset.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brenvik {

enum class WordPos { Noun = 0, Verb = 1, Adj = 2, Adv = 3 };
inline constexpr std::array<WordPos, 4> kAllWordPos{WordPos::Noun, WordPos::Verb, WordPos::Adj,
                                                    WordPos::Adv};

struct WordNetSynset {
    std::vector<std::string> words;  // as written in the synset, markers like "(a)" removed
    std::string gloss;               // definitions and examples, untouched
    bool offensive = false;          // in a usage domain of slurs, obscenities or disparagement
    int lexFile = -1;                // lexicographer file number (5 is noun.animal, ...)
    std::vector<uint32_t> hypernyms;  // offsets of the broader synsets, same part of speech
};

class WordNet {
public:
    // Loads every file; false with a message naming the missing or broken file.
    bool Load(const std::filesystem::path& dir, std::string* error);

    // Synset offsets of a single-word lemma in one part of speech, most used sense first.
    const std::vector<uint32_t>* Senses(WordPos pos, std::string_view lemma) const;
    // Sum of the tagged-corpus counts of the lemma's senses in that part of speech.
    int UseCount(WordPos pos, std::string_view lemma) const;
    // Every lemma of one part of speech, in no particular order.
    std::vector<std::string> Lemmas(WordPos pos) const;
    WordNetSynset ReadSynset(WordPos pos, uint32_t offset) const;
    // Irregular forms: form -> base forms, from the exception lists.
    const std::vector<std::string>* Exceptions(WordPos pos, std::string_view form) const;

private:
    struct PosData {
        std::unordered_map<std::string, std::vector<uint32_t>> index;
        std::unordered_map<std::string, int> counts;
        std::unordered_map<std::string, std::vector<std::string>> exceptions;
        std::string data;
    };
    bool LoadIndex(PosData& pd, const std::filesystem::path& file, std::string* error);
    bool LoadExceptions(PosData& pd, const std::filesystem::path& file, std::string* error);
    bool LoadCounts(const std::filesystem::path& file, std::string* error);
    void FindOffensiveDomains();

    std::array<PosData, 4> pos_;
    std::unordered_set<uint32_t> offensiveDomains_;  // noun synsets naming an offensive usage
};

}  // namespace brenvik
