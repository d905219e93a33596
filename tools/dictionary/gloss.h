#pragma once
// Turns a WordNet gloss into a short meaning: the first definition, examples and side remarks
// dropped, lower case ASCII, cut at a word boundary to at most maxLen characters.
#include <string>
#include <string_view>

namespace brenvik {

std::string ShortMeaning(std::string_view gloss, size_t maxLen);

}  // namespace brenvik
