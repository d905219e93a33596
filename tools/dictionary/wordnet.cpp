/*
 * Parses the WordNet text files into one set of tables per part of speech and answers lookups from
 * them. Load must succeed before any query: it fills index, data and exceptions for the four
 * parts, then the counts, and last collects the offensive domain offsets, which need the noun
 * index and data. Senses gives byte offsets into the data text, and ReadSynset parses the line at
 * such an offset anew on each call.
 */
#include "dictionary/wordnet.h"

#include "content/word_lists.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace brenvik {
namespace {

// In the order of the WordPos values: Load pairs these names with pos_ by position, and the
// queries index pos_ by WordPos.
constexpr std::array<const char*, 4> kPosNames{"noun", "verb", "adj", "adv"};


// Calls fn(line) for every line of text (no line feed).
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
    // A last line without a line feed is still passed on, and a text ending in one gives no extra
    // empty line. Empty lines in between do reach fn.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        fn(text.substr(start, end - start));
        start = end + 1;
    }
}

// The parts are views into line, so they live only as long as its text. A run of spaces counts as
// one separator and yields no empty parts.
std::vector<std::string_view> SplitSpaces(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Underscores, hyphens, digits and capitals all fail, which keeps phrases out of the tables.
bool IsSingleWord(std::string_view w) {
    if (w.empty()) return false;
    for (char c : w)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// from_chars leaves v alone when there is no number to read, so such a field counts as 0. Leading
// zeros do no harm: "05" gives 5.
long ParseNum(std::string_view s, int base = 10) {
    long v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v, base);
    return v;
}

}  // namespace

bool WordNet::Load(const std::filesystem::path& dir, std::string* error) {
    for (size_t p = 0; p < 4; ++p) {
        std::string name = kPosNames[p];
        if (!LoadIndex(pos_[p], dir / ("index." + name), error)) return false;
        if (!ReadTextFile(dir / ("data." + name), pos_[p].data, error)) return false;
        if (!LoadExceptions(pos_[p], dir / (name + ".exc"), error)) return false;
    }
    if (!LoadCounts(dir / "cntlist.rev", error)) return false;
    FindOffensiveDomains();
    return true;
}

bool WordNet::LoadIndex(PosData& pd, const std::filesystem::path& file, std::string* error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return false;
    ForEachLine(text, [&](std::string_view line) {
        if (line.empty() || line[0] == ' ') return;  // licence header
        auto f = SplitSpaces(line);
        if (f.size() < 6 || !IsSingleWord(f[0])) return;
        // lemma pos synset_cnt p_cnt [ptr...] sense_cnt tagsense_cnt offsets...
        size_t synsets = ParseNum(f[2]);
        size_t ptrs = ParseNum(f[3]);
        // Skips the four fixed fields, the pointer symbols and the two sense counts. In "cat n 2 1
        // @ 2 1 X Y" there are 2 synsets and 1 pointer, so the offsets start at 4 + 1 + 2 = 7,
        // which is X.
        size_t first = 4 + ptrs + 2;
        if (first + synsets > f.size()) return;
        std::vector<uint32_t> offs;
        for (size_t i = 0; i < synsets; ++i) offs.push_back(ParseNum(f[first + i]));
        pd.index.emplace(std::string(f[0]), std::move(offs));
    });
    if (pd.index.empty()) {
        if (error) *error = "no entries in " + file.string();
        return false;
    }
    return true;
}

bool WordNet::LoadExceptions(PosData& pd, const std::filesystem::path& file, std::string* error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return false;
    ForEachLine(text, [&](std::string_view line) {
        auto f = SplitSpaces(line);
        if (f.size() < 2 || !IsSingleWord(f[0])) return;
        // The entry is made before its bases are checked, so a form whose bases are all phrases
        // keeps an empty list, and Exceptions then returns a pointer to an empty vector, not null.
        auto& bases = pd.exceptions[std::string(f[0])];
        for (size_t i = 1; i < f.size(); ++i)
            if (IsSingleWord(f[i])) bases.emplace_back(f[i]);
    });
    return true;
}

bool WordNet::LoadCounts(const std::filesystem::path& file, std::string* error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return false;
    ForEachLine(text, [&](std::string_view line) {
        // lemma%ss_type:lex_filenum:lex_id:head:head_id sense_number tag_cnt
        size_t pct = line.find('%');
        size_t sp = line.rfind(' ');
        if (pct == std::string_view::npos || sp == std::string_view::npos || pct + 1 >= line.size())
            return;
        std::string_view lemma = line.substr(0, pct);
        if (!IsSingleWord(lemma)) return;
        int ssType = line[pct + 1] - '0';
        // Type 5, the satellite adjective, shares the adjective slot with type 3. Whatever is not
        // 1, 2, 3 or 5 lands in the adverb slot.
        size_t p = ssType == 1 ? 0 : ssType == 2 ? 1 : (ssType == 3 || ssType == 5) ? 2 : 3;
        pos_[p].counts[std::string(lemma)] += static_cast<int>(ParseNum(line.substr(sp + 1)));
    });
    return true;
}

void WordNet::FindOffensiveDomains() {
    // The usage-domain synsets of the communication lexicon file that mark a sense as a slur,
    // an obscenity or a put-down; found by name so no offset of one release is baked in.
    for (const char* name : {"ethnic_slur", "obscenity", "profanity", "disparagement",
                             "dysphemism", "vulgarism"}) {
        auto it = pos_[0].index.find(name);
        if (it == pos_[0].index.end()) continue;  // multi-word lemmas are not indexed
        for (uint32_t off : it->second) offensiveDomains_.insert(off);
    }
    // Multi-word names are not indexed; find their synsets by the word in the data text.
    const std::string& data = pos_[0].data;
    // The spaces and the 0, which is the word's lex_id, make the key match a whole word field of a
    // synset line.
    for (std::string_view key : {" ethnic_slur 0 ", " dirty_word 0 "}) {
        size_t at = data.find(key);
        while (at != std::string::npos) {
            // Goes back from the hit to the start of its line, where the synset's own 8-digit
            // offset stands.
            size_t lineStart = data.rfind('\n', at);
            lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
            offensiveDomains_.insert(ParseNum(std::string_view(data).substr(lineStart, 8)));
            at = data.find(key, at + 1);
        }
    }
}

const std::vector<uint32_t>* WordNet::Senses(WordPos pos, std::string_view lemma) const {
    const auto& idx = pos_[static_cast<size_t>(pos)].index;
    auto it = idx.find(std::string(lemma));
    return it == idx.end() ? nullptr : &it->second;
}

std::vector<std::string> WordNet::Lemmas(WordPos pos) const {
    std::vector<std::string> out;
    for (const auto& [lemma, senses] : pos_[static_cast<size_t>(pos)].index) out.push_back(lemma);
    return out;
}

int WordNet::UseCount(WordPos pos, std::string_view lemma) const {
    const auto& c = pos_[static_cast<size_t>(pos)].counts;
    auto it = c.find(std::string(lemma));
    return it == c.end() ? 0 : it->second;
}

const std::vector<std::string>* WordNet::Exceptions(WordPos pos, std::string_view form) const {
    const auto& e = pos_[static_cast<size_t>(pos)].exceptions;
    auto it = e.find(std::string(form));
    return it == e.end() ? nullptr : &it->second;
}

WordNetSynset WordNet::ReadSynset(WordPos pos, uint32_t offset) const {
    WordNetSynset s;
    const std::string& data = pos_[static_cast<size_t>(pos)].data;
    // An offset past the end gives the default synset: no words, not offensive, lexFile -1.
    if (offset >= data.size()) return s;
    size_t end = data.find('\n', offset);
    // Without a closing line feed end is npos and the length is huge, which substr cuts down to
    // the rest of the text.
    std::string_view line = std::string_view(data).substr(offset, end - offset);
    size_t bar = line.find(" | ");
    if (bar != std::string_view::npos) {
        s.gloss = std::string(line.substr(bar + 3));
        while (!s.gloss.empty() && s.gloss.back() == ' ') s.gloss.pop_back();
        line = line.substr(0, bar);
    }
    auto f = SplitSpaces(line);
    // offset lex_filenum ss_type w_cnt (word lex_id)* p_cnt (sym offset pos src/tgt)*
    if (f.size() < 4) return s;
    s.lexFile = static_cast<int>(ParseNum(f[1]));
    // The word count is hexadecimal, unlike the other numbers read here: "0a" means 10 words.
    size_t words = ParseNum(f[3], 16);
    size_t i = 4;
    for (size_t w = 0; w < words && i + 1 < f.size(); ++w, i += 2) {
        std::string word(f[i]);
        if (size_t paren = word.find('('); paren != std::string::npos) word.resize(paren);
        s.words.push_back(std::move(word));
    }
    if (i >= f.size()) return s;
    // With 2 words i is now 4 + 2 * 2 = 8, the pointer count. The pointers follow in groups of
    // four fields.
    size_t ptrs = ParseNum(f[i++]);
    for (size_t p = 0; p < ptrs && i + 3 < f.size(); ++p, i += 4) {
        if (f[i] == ";u" && offensiveDomains_.count(ParseNum(f[i + 1]))) s.offensive = true;
        if ((f[i] == "@" || f[i] == "@i") && f[i + 2] == f[2].substr(0, 1))
            s.hypernyms.push_back(static_cast<uint32_t>(ParseNum(f[i + 1])));
    }
    return s;
}

}  // namespace brenvik
