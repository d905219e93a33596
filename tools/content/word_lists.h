#pragma once
// The small text formats the content tools share: word lists (one word a line, "#" comments),
// meaning lists ("word|meaning" lines) and the SCOWL tier files.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace brenvik {

// Lower-cased words of a list file; blank lines and "#" comments skipped. False when the file
// cannot be read.
// The whole file as bytes; false with a message in *error when it cannot be read.
bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string* error);

bool ReadWordList(const std::filesystem::path& file, std::set<std::string>& out,
                  std::string* error);

// "word|meaning" lines read the way the game reads its dictionary files: pieces between line
// feeds (text after the last one ignored), carriage returns removed, trimmed, lower-cased, the
// meaning being the text between the first and second "|". Lines without "|" and lines
// starting with "#" are skipped. The first entry of a word wins.
void ParseMeaningText(std::string_view text, std::map<std::string, std::string>& out);
bool ReadMeaningFile(const std::filesystem::path& file, std::map<std::string, std::string>& out,
                     std::string* error);

// Words of SCOWL's English and American word lists up to maxTier, each with the lowest tier
// listing it. Only words of lower-case letters a-z are kept (no possessives, no capitals).
bool ReadScowl(const std::filesystem::path& dir, int maxTier, std::map<std::string, int>& out,
               std::string* error);

// True for a non-empty word of the letters a-z only.
bool IsLowerAlpha(std::string_view word);

}  // namespace brenvik
