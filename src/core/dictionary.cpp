/*
 * Turns dictionary text into entries and finds a word's entry among them. A look-up picks the file
 * by the word's first character, parses that file if this is its first use, and then searches its
 * sorted index. The index holds positions in the entry list and callers get pointers into that
 * list, so the entries must not move once parsed.
 */
#include "core/dictionary.h"

#include <algorithm>

#include "core/level_data.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace brenvik {
namespace {
// Plain comparisons do not depend on the locale and accept the negative char values of UTF-8
// bytes, which std::isspace must not be given.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

std::string CleanText(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != '\r') s.push_back(c);
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return ToLower(s.substr(b, e - b));
}

std::vector<ExtWordData> ParseDictionaryText(std::string_view text, const std::string& sourcePath) {
    text = Utf8::WithoutByteOrderMark(text);
    std::vector<ExtWordData> out;
    out.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));  // no growth slack
    size_t start = 0;
    int lineNumber = 0;
    while (true) {
        size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) break;  // the piece after the last line feed
        std::string line = CleanText(text.substr(start, lf - start));
        start = lf + 1;
        ++lineNumber;
        if (!Utf8::IsValid(line)) {
            std::string where = sourcePath + ":" + std::to_string(lineNumber);
            size_t bar = line.find('|');
            // Without a bar, substr takes the whole line, so a bad byte anywhere in it drops the
            // line.
            if (!Utf8::IsValid(line.substr(0, bar))) {
                Log::Warning(where + ": the word is not UTF-8 text; line skipped");
                continue;
            }
            Log::Warning(where + ": the meaning is not UTF-8 text; bad bytes replaced");
            line = Utf8::Repaired(line);
        }
        size_t bar = line.find('|');
        ExtWordData entry;
        if (bar == std::string::npos) {
            entry.word = line;  // a line without meaning: the word alone
        } else {
            entry.word = line.substr(0, bar);
            // Text from a second bar on is dropped: "cat|a pet|x" has bars at 3 and 9, so the
            // meaning is the 5 characters from 4, "a pet".
            size_t next = line.find('|', bar + 1);
            entry.meaning = line.substr(bar + 1, next == std::string::npos ? std::string::npos
                                                                            : next - bar - 1);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

void wordNMean::Parse() {
    if (isLoaded) return;
    isLoaded = true;
    words = ParseDictionaryText(levelFileContents, sourcePath.empty() ? "dictionary file" : sourcePath);
    // The entries hold all the text says; the text itself (megabytes) is not needed again.
    std::string().swap(levelFileContents);
    Reindex();
}

void wordNMean::Reindex() {
    // Entry numbers sorted by word (entries are lower case already), the first of repeated
    // words first: a tenth of the memory of a hash map over 80,000 words, and a look-up is
    // some 17 comparisons.
    index_.resize(words.size());
    for (size_t i = 0; i < words.size(); ++i) index_[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(index_.begin(), index_.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return words[a].word < words[b].word; });
}

const std::vector<ExtWordData>& wordNMean::Words() {
    Parse();
    return words;
}

const ExtWordData* wordNMean::GetLevelWordData(std::string_view wo) {
    Parse();
    const std::string wanted = ToLower(std::string(wo));
    // The bound is the first entry not less than the wanted word. Equal words kept their file
    // order in the stable sort, so this is the earliest line.
    auto it = std::lower_bound(index_.begin(), index_.end(), wanted,
                               [this](std::uint32_t i, const std::string& w) { return words[i].word < w; });
    // The bound may also be the end or a greater word, hence both checks.
    return it != index_.end() && words[*it].word == wanted ? &words[*it] : nullptr;
}

const ExtWordData* wordNMean::LinearLookup(std::string_view wo) {
    std::string wanted = ToLower(std::string(wo));
    for (const ExtWordData& e : Words())
        if (ToLower(e.word) == wanted) return &e;
    return nullptr;
}

std::string FirstCharacter(std::string_view text) {
    if (text.empty()) return {};
    unsigned char c = static_cast<unsigned char>(text[0]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte
    // counts as one, and the min below keeps a cut-off sequence inside the text.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::string(text.substr(0, std::min(n, text.size())));
}

void Dictionary::Build(std::vector<ExtraFileArr>& files) {
    files_ = &files;
    byLetter_.clear();
    // emplace leaves an existing key alone, so the first file listed for a letter wins.
    for (size_t i = 0; i < files.size(); ++i) byLetter_.emplace(files[i].letterTxt, i);
}

const ExtWordData* Dictionary::Find(std::string_view word) {
    if (!files_) return nullptr;
    // The letter is matched as spelled, without lower-casing; case is ignored only in the look-up
    // inside the file.
    auto it = byLetter_.find(FirstCharacter(word));
    if (it == byLetter_.end()) return nullptr;
    ExtraFileArr& file = (*files_)[it->second];
    if (file.wordDatas.empty()) return nullptr;
    return file.wordDatas.front().GetLevelWordData(word);
}

}  // namespace brenvik
