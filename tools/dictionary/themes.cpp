/*
 * Turns WordNet noun file names into a set of theme words. The names are first mapped to file
 * numbers, then each noun's first sense is read and its file number looked up among them. An
 * unknown name stops the work before the output set is touched; otherwise words are added to what
 * the set already holds.
 */
#include "dictionary/themes.h"

#include <array>

#include "content/word_lists.h"

namespace brenvik {

int LexFileNumber(std::string_view name) {
    // WordNet's fixed numbering of its noun files (adjective, adverb and verb files are not
    // used for themes).
    static constexpr std::array<std::string_view, 26> kNounFiles{
        "noun.Tops",      "noun.act",       "noun.animal",   "noun.artifact",
        "noun.attribute", "noun.body",      "noun.cognition", "noun.communication",
        "noun.event",     "noun.feeling",   "noun.food",     "noun.group",
        "noun.location",  "noun.motive",    "noun.object",   "noun.person",
        "noun.phenomenon", "noun.plant",    "noun.possession", "noun.process",
        "noun.quantity",  "noun.relation",  "noun.shape",    "noun.state",
        "noun.substance", "noun.time"};
    // Numbers 0 to 2 belong to the adjective and adverb files, so the nouns start at 3:
    // "noun.food" is at index 10 and gets 13.
    for (size_t i = 0; i < kNounFiles.size(); ++i)
        if (kNounFiles[i] == name) return static_cast<int>(i) + 3;
    return -1;
}

bool ThemeWords(const WordNet& wordNet, const std::vector<std::string>& lexFiles,
                std::set<std::string>& out, std::string* error) {
    std::set<int> wanted;
    for (const std::string& name : lexFiles) {
        int n = LexFileNumber(name);
        if (n < 0) {
            if (error) *error = "unknown lexicographer file \"" + name + "\"";
            return false;
        }
        wanted.insert(n);
    }
    for (const std::string& lemma : wordNet.Lemmas(WordPos::Noun)) {
        if (!IsLowerAlpha(lemma)) continue;
        const auto* senses = wordNet.Senses(WordPos::Noun, lemma);
        if (!senses || senses->empty()) continue;
        // ReadSynset gives lexFile -1 for an offset outside the data, which never matches because
        // the wanted numbers start at 3.
        if (wanted.count(wordNet.ReadSynset(WordPos::Noun, senses->front()).lexFile))
            out.insert(lemma);
    }
    return true;
}

}  // namespace brenvik
