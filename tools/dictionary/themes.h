#pragma once
// Theme word lists for themed levels, from WordNet's lexicographer files: a noun belongs to a
// theme when its most used sense is filed under one of the theme's files ("cat" is in
// noun.animal, "bread" in noun.food).
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/wordnet.h"

namespace brenvik {

// The number WordNet gives a lexicographer file ("noun.animal" -> 5); -1 for an unknown name.
int LexFileNumber(std::string_view name);

// Single-word lower-case nouns whose first sense is in one of the files. False with a message
// for an unknown file name.
bool ThemeWords(const WordNet& wordNet, const std::vector<std::string>& lexFiles,
                std::set<std::string>& out, std::string* error);

}  // namespace brenvik
