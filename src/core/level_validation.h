#pragma once
// What makes a level playable. The game leaves out a level that breaks these rules (with a
// log line naming its file) and the level checker reports the same lines, so both judge
// content by one rule book. The checker adds the house rules of shipped levels on top.
#include <string>
#include <vector>

#include "core/level_data.h"

namespace brenvik {

// Keys of the level object itself: "id" a non-empty text, "type" 0 or 1, "letters" a text,
// "words" an array, "rowCount"/"colCount" whole numbers. Appends one line per fault.
void CheckTopLevelKeys(const Json& root, std::vector<std::string>& errors);
// The parsed level as a whole: wheel, words and their cells. Appends one line per fault.
void CheckPlayable(LevelData& level, std::vector<std::string>& errors);

// True when every character is an ASCII letter (a-z in either case) and there is one.
bool IsLetters(const std::string& text);
// True when word can be spelled from letters, each used at most as often as it appears,
// ignoring case.
bool MadeOfLetters(const std::string& word, const std::string& letters);

}  // namespace brenvik
