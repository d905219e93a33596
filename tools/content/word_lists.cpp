/*
 * Loads the text inputs of the content tools into containers the caller owns. ReadTextFile fetches
 * a whole file and the other readers split that text in memory. The list and meaning readers
 * normalise lines through TrimLower, while the SCOWL reader takes words as written and filters
 * them with IsLowerAlpha. The sets and maps are added to without being cleared, and an entry
 * already there keeps its value.
 */
#include "content/word_lists.h"

#include <array>
#include <fstream>
#include <sstream>

namespace brenvik {

bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = std::move(ss).str();
    return true;
}

namespace {

// Carriage returns go first, so in "cat \r" the blank before one is still trimmed. Only A-Z is
// folded, bytes outside ASCII pass through unchanged, and a line of blanks comes back empty.
std::string TrimLower(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '\r') out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    size_t a = out.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    size_t b = out.find_last_not_of(" \t");
    return out.substr(a, b - a + 1);
}

}  // namespace

bool IsLowerAlpha(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < 'a' || c > 'z') return false;
    return true;
}

bool ReadWordList(const std::filesystem::path& file, std::set<std::string>& out,
                  std::string* error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The comment is cut before trimming, so "Cat # pet" becomes "cat".
        line = TrimLower(line.substr(0, line.find('#')));
        if (!line.empty()) out.insert(line);
    }
    return true;
}

void ParseMeaningText(std::string_view text, std::map<std::string, std::string>& out) {
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;  // the unterminated tail is not an entry
        std::string line = TrimLower(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        size_t bar2 = line.find('|', bar + 1);
        // In "cat|a pet|x" bar is 3 and bar2 is 9, so 9 - 3 - 1 = 5 characters are taken: "a pet".
        std::string meaning =
            line.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
        out.emplace(line.substr(0, bar), std::move(meaning));
    }
}

bool ReadMeaningFile(const std::filesystem::path& file, std::map<std::string, std::string>& out,
                     std::string* error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return false;
    ParseMeaningText(text, out);
    return true;
}

bool ReadScowl(const std::filesystem::path& dir, int maxTier, std::map<std::string, int>& out,
               std::string* error) {
    static constexpr std::array<int, 10> kTiers{10, 20, 35, 40, 50, 55, 60, 70, 80, 95};
    bool any = false;
    for (int tier : kTiers) {
        // The tiers ascend, so nothing after the first one above maxTier can qualify.
        if (tier > maxTier) break;
        for (const char* list : {"english-words.", "american-words."}) {
            std::string text;
            std::filesystem::path file = dir / (list + std::to_string(tier));
            // A tier may lack either list. Only finding no list at all is a failure, so no message
            // is asked for here.
            if (!ReadTextFile(file, text, nullptr)) continue;
            any = true;
            std::istringstream in(text);
            std::string word;
            while (std::getline(in, word)) {
                // IsLowerAlpha would refuse a word that still ends in a carriage return.
                if (!word.empty() && word.back() == '\r') word.pop_back();
                if (IsLowerAlpha(word)) out.emplace(word, tier);  // lowest tier comes first
            }
        }
    }
    if (!any && error) *error = "no SCOWL word lists in " + dir.string();
    return any;
}

}  // namespace brenvik
