#include "core/dictionary.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/level_data.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace brenvik {
namespace {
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

namespace {
// The splitting ParseDictionaryText describes, handing each entry to take(word, meaning) as
// views valid during the call only.
template <class Take>
void ForEachEntry(std::string_view text, const std::string& sourcePath, Take&& take) {
    text = Utf8::WithoutByteOrderMark(text);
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
            if (!Utf8::IsValid(line.substr(0, bar))) {
                Log::Warning(where + ": the word is not UTF-8 text; line skipped");
                continue;
            }
            Log::Warning(where + ": the meaning is not UTF-8 text; bad bytes replaced");
            line = Utf8::Repaired(line);
        }
        const std::string_view whole = line;
        const size_t bar = whole.find('|');
        if (bar == std::string_view::npos) {
            take(whole, std::string_view());  // a line without meaning: the word alone
            continue;
        }
        const size_t next = whole.find('|', bar + 1);
        take(whole.substr(0, bar),
             whole.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1));
    }
}

size_t LineCount(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }
}  // namespace

std::vector<ExtWordData> ParseDictionaryText(std::string_view text, const std::string& sourcePath) {
    std::vector<ExtWordData> out;
    out.reserve(LineCount(text));  // no growth slack
    ForEachEntry(text, sourcePath, [&](std::string_view word, std::string_view meaning) {
        out.push_back({std::string(word), std::string(meaning)});
    });
    return out;
}

void wordNMean::Parse() {
    if (isLoaded) return;
    isLoaded = true;
    // Cleaning only removes bytes, and repairs are rare: the text's size is nearly always
    // enough, so the block is allocated once and never copied to grow.
    block_.clear();
    block_.reserve(levelFileContents.size());
    entries_.clear();
    entries_.reserve(LineCount(levelFileContents));
    const std::string& where = sourcePath.empty() ? std::string("dictionary file") : sourcePath;
    bool full = false;
    ForEachEntry(levelFileContents, where, [&](std::string_view word, std::string_view meaning) {
        // Offsets are 32 bits: a file of 4 GB would be no dictionary, keep what fits.
        if (full || block_.size() + word.size() + meaning.size() > UINT32_MAX) {
            if (!full) Log::Warning(where + ": too large; entries past 4 GB ignored");
            full = true;
            return;
        }
        entries_.push_back({static_cast<std::uint32_t>(block_.size()), static_cast<std::uint32_t>(word.size())});
        block_.append(word);
        block_.append(meaning);
    });
    entries_.shrink_to_fit();  // lines skipped leave at most a little room
    // The entries hold all the text says; the text itself is not needed again.
    std::string().swap(levelFileContents);
    Reindex();
}

std::string_view wordNMean::WordOf(size_t i) const {
    return std::string_view(block_).substr(entries_[i].at, entries_[i].wordLength);
}

std::string_view wordNMean::MeaningOf(size_t i) const {
    const size_t from = entries_[i].at + static_cast<size_t>(entries_[i].wordLength);
    const size_t to = i + 1 < entries_.size() ? entries_[i + 1].at : block_.size();
    return std::string_view(block_).substr(from, to - from);
}

void wordNMean::Reindex() {
    // Entry numbers sorted by word (entries are lower case already), the first of repeated
    // words first: a tenth of the memory of a hash map over 80,000 words, and a look-up is
    // some 17 comparisons.
    index_.resize(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) index_[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(index_.begin(), index_.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return WordOf(a) < WordOf(b); });
}

size_t wordNMean::size() {
    Parse();
    return entries_.size();
}

ExtWordData wordNMean::Entry(size_t i) {
    Parse();
    return {std::string(WordOf(i)), std::string(MeaningOf(i))};
}

std::optional<ExtWordData> wordNMean::GetLevelWordData(std::string_view wo) {
    Parse();
    const std::string wanted = ToLower(std::string(wo));
    auto it = std::lower_bound(index_.begin(), index_.end(), std::string_view(wanted),
                               [this](std::uint32_t i, std::string_view w) { return WordOf(i) < w; });
    if (it == index_.end() || WordOf(*it) != wanted) return std::nullopt;
    return Entry(*it);
}

std::optional<ExtWordData> wordNMean::LinearLookup(std::string_view wo) {
    const std::string wanted = ToLower(std::string(wo));
    for (size_t i = 0; i < size(); ++i)
        if (ToLower(std::string(WordOf(i))) == wanted) return Entry(i);
    return std::nullopt;
}

std::string FirstCharacter(std::string_view text) {
    if (text.empty()) return {};
    unsigned char c = static_cast<unsigned char>(text[0]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::string(text.substr(0, std::min(n, text.size())));
}

void Dictionary::Build(std::vector<ExtraFileArr>& files) {
    files_ = &files;
    byLetter_.clear();
    for (size_t i = 0; i < files.size(); ++i) byLetter_.emplace(files[i].letterTxt, i);
}

std::optional<ExtWordData> Dictionary::Find(std::string_view word) {
    if (!files_) return std::nullopt;
    auto it = byLetter_.find(FirstCharacter(word));
    if (it == byLetter_.end()) return std::nullopt;
    ExtraFileArr& file = (*files_)[it->second];
    if (file.wordDatas.empty()) return std::nullopt;
    return file.wordDatas.front().GetLevelWordData(word);
}

}  // namespace brenvik
