#pragma once
// Turns a WordNet gloss into a meaning the game's meaning panel shows on two lines: lower case
// ASCII, examples dropped, and never cut inside a phrase. The first definition (the gloss's
// first ";" segment) is kept whole when it fits; a longer one is cut where a clause begins and
// ends with "...".
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

enum class MeaningFit {
    Whole,    // the whole first definition (side remarks in parentheses may be dropped)
    Clipped,  // cut at a clause boundary, ending with "..."
    None,     // no fitting meaning: too long with no clause boundary early enough
};

struct ShortenedMeaning {
    std::string text;
    MeaningFit fit = MeaningFit::None;
};

// The meaning of a gloss in at most maxLen characters. A clipped meaning keeps at least
// minClip characters before its "...".
ShortenedMeaning ShortMeaning(std::string_view gloss, size_t maxLen, size_t minClip = 24);

// The definitions of a gloss as the meanings are made from them: lower-case ASCII, examples
// dropped, one entry per ";" segment, trimmed.
std::vector<std::string> GlossSegments(std::string_view gloss);

// Text with every parenthesised aside removed and spaces squeezed, as a too-long definition is
// shortened before it is cut.
std::string WithoutParentheses(const std::string& text);

// True when the text that follows a cut begins a new clause: a comma, semicolon, colon
// or parenthesis, a word such as "that", "which", "where", "especially", "and", or a
// participle ("made", "having") opening a reduced relative clause.
// text is the whole definition and cut the position of the cut.
bool StartsClause(std::string_view text, size_t cut);

}  // namespace brenvik
