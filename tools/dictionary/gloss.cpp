#include "dictionary/gloss.h"

#include <array>

namespace brenvik {
namespace {

bool Junk(char c) { return c == ' ' || c == ';' || c == ',' || c == ':' || c == '-'; }

std::string Trim(std::string s) {
    while (!s.empty() && Junk(s.back())) s.pop_back();
    size_t i = 0;
    while (i < s.size() && Junk(s[i])) ++i;
    return s.substr(i);
}

std::string CleanAscii(std::string_view gloss) {
    // Examples follow the definitions, each in double quotes.
    std::string_view text = gloss.substr(0, gloss.find('"'));
    std::string clean;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80) continue;
        if (c == '|') c = '/';
        if (c == '`') c = '\'';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        clean += c;
    }
    return clean;
}

constexpr std::array<std::string_view, 27> kClauseWords{
    "that",   "which",    "who",     "whom",      "whose",  "where",  "when",
    "whenever", "while",  "because", "since",     "although", "though", "if",
    "unless", "until",    "especially", "usually", "often",  "typically", "and",
    "or",     "but",      "as",      "so",        "such",   "including"};

// Irregular past participles that begin a reduced relative clause.
constexpr std::array<std::string_view, 16> kParticiples{
    "made", "used", "found", "known", "worn", "grown", "given", "seen",
    "built", "kept", "held", "done", "taken", "born", "shown", "drawn"};

// Words after which a participle continues the phrase instead of starting a clause.
constexpr std::array<std::string_view, 34> kLeadIns{
    "before", "after", "by",  "for",   "of",    "in",   "on",    "at",    "to",
    "from",   "with",  "without", "into", "onto", "upon", "while", "when",  "is",
    "are",    "was",   "were", "be",   "been",  "being", "a",     "an",    "the",
    "not",    "and",   "or",   "keep", "start", "stop", "has"};

}  // namespace

std::string WithoutParentheses(const std::string& s) {
    std::string out;
    int depth = 0;
    for (char c : s) {
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    std::string squeezed;
    for (char c : out) {
        if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
        if ((c == ',' || c == ';') && !squeezed.empty() && squeezed.back() == ' ')
            squeezed.pop_back();
        squeezed += c;
    }
    return Trim(squeezed);
}

bool StartsClause(std::string_view text, size_t cut) {
    std::string_view rest = text.substr(std::min(cut, text.size()));
    size_t i = 0;
    while (i < rest.size() && rest[i] == ' ') ++i;
    if (i >= rest.size()) return true;  // nothing follows: the whole text
    char c = rest[i];
    if (c == ',' || c == ';' || c == ':' || c == '(' || c == ')' || c == '-') return true;
    if (i == 0) return false;  // the cut is inside a word
    size_t end = rest.find_first_of(" ,;:()", i);
    std::string_view word = rest.substr(i, end == std::string_view::npos ? rest.npos : end - i);
    for (auto w : kClauseWords)
        if (word == w) return true;
    // A participle after the head noun starts a reduced relative clause: "beverages made
    // by ...", "a tool having ...", "a bird living in ...".
    auto endsWith = [&](std::string_view suffix) {
        return word.size() >= suffix.size() + 3 &&
               word.substr(word.size() - suffix.size()) == suffix;
    };
    bool participle = endsWith("ing") || endsWith("ed");
    for (auto w : kParticiples) participle = participle || word == w;
    if (!participle) return false;
    // ... but not one that a preposition, article or verb before it leads into ("before
    // entering", "is used").
    std::string_view head = text.substr(0, cut);
    while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
    size_t sp = head.rfind(' ');
    std::string_view previous = sp == std::string_view::npos ? head : head.substr(sp + 1);
    for (auto w : kLeadIns)
        if (previous == w) return false;
    return !previous.empty();
}

std::vector<std::string> GlossSegments(std::string_view gloss) {
    std::vector<std::string> out;
    std::string clean = CleanAscii(gloss);
    size_t start = 0;
    while (start <= clean.size()) {
        size_t semi = clean.find(';', start);
        std::string seg = Trim(clean.substr(start, semi == std::string::npos ? std::string::npos
                                                                             : semi - start));
        if (!seg.empty()) out.push_back(seg);
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}

ShortenedMeaning ShortMeaning(std::string_view gloss, size_t maxLen, size_t minClip) {
    std::vector<std::string> segments = GlossSegments(gloss);
    if (segments.empty()) return {};
    std::string first = segments.front();
    // "feline mammal ...: domestic cats; wildcats" lists kinds after a colon.
    if (size_t colon = first.find(':'); colon != std::string::npos && colon >= 12)
        first = Trim(first.substr(0, colon));
    if (first.size() <= maxLen) return {first, MeaningFit::Whole};
    std::string plain = WithoutParentheses(first);
    if (plain.size() <= maxLen) return {plain, MeaningFit::Whole};
    // The longest prefix that ends where a clause begins and leaves room for "...".
    const std::string ellipsis = "...";
    if (maxLen < ellipsis.size() + minClip) return {};
    for (size_t cut = maxLen - ellipsis.size(); cut >= minClip; --cut) {
        if (!StartsClause(plain, cut)) continue;
        std::string head = Trim(plain.substr(0, cut));
        if (head.size() < minClip) break;
        return {head + ellipsis, MeaningFit::Clipped};
    }
    return {};
}

}  // namespace brenvik
