#include "core/dictionary.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>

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

namespace {
enum class LineFault { None, BadWord, BadMeaning };

// One line (without its line feed) cleaned and split into word and meaning, as views into
// line: what ParseDictionaryText describes for each line. BadWord: the line is skipped.
LineFault SplitLine(std::string_view raw, std::string& line, std::string_view& word, std::string_view& meaning) {
    line = CleanText(raw);
    LineFault fault = LineFault::None;
    if (!Utf8::IsValid(line)) {
        if (!Utf8::IsValid(std::string_view(line).substr(0, line.find('|')))) return LineFault::BadWord;
        line = Utf8::Repaired(line);
        fault = LineFault::BadMeaning;
    }
    const std::string_view whole = line;
    const size_t bar = whole.find('|');
    if (bar == std::string_view::npos) {
        word = whole;  // a line without meaning: the word alone
        meaning = {};
        return fault;
    }
    const size_t next = whole.find('|', bar + 1);
    word = whole.substr(0, bar);
    meaning = whole.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1);
    return fault;
}

// Every entry of text, handed to take(word, meaning, lineStart, lineLength) with views valid
// during the call only and the raw line's place in text; skipped and repaired lines logged.
template <class Take>
void ForEachEntry(std::string_view text, const std::string& sourcePath, Take&& take) {
    const std::string_view body = Utf8::WithoutByteOrderMark(text);
    size_t start = text.size() - body.size();
    int lineNumber = 0;
    std::string line;
    std::string_view word, meaning;
    while (true) {
        const size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) break;  // the piece after the last line feed
        const size_t lineStart = start;
        start = lf + 1;
        ++lineNumber;
        const LineFault fault = SplitLine(text.substr(lineStart, lf - lineStart), line, word, meaning);
        if (fault != LineFault::None) {
            const std::string where = sourcePath + ":" + std::to_string(lineNumber);
            if (fault == LineFault::BadWord) {
                Log::Warning(where + ": the word is not UTF-8 text; line skipped");
                continue;
            }
            Log::Warning(where + ": the meaning is not UTF-8 text; bad bytes replaced");
        }
        take(word, meaning, lineStart, lf - lineStart);
    }
}

size_t LineCount(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }
}  // namespace

std::vector<ExtWordData> ParseDictionaryText(std::string_view text, const std::string& sourcePath) {
    std::vector<ExtWordData> out;
    out.reserve(LineCount(text));  // no growth slack
    ForEachEntry(text, sourcePath, [&](std::string_view word, std::string_view meaning, size_t, size_t) {
        out.push_back({std::string(word), std::string(meaning)});
    });
    return out;
}

void wordNMean::Parse() {
    if (isLoaded) return;
    isLoaded = true;
    // Words only: cleaning removes bytes and repairs are rare, so the text's size less its
    // meanings' is nearly always enough; the block is allocated once, not grown by copying.
    words_.clear();
    entries_.clear();
    entries_.reserve(LineCount(levelFileContents));
    const std::string& where = sourcePath.empty() ? std::string("dictionary file") : sourcePath;
    // Offsets are 32 bits: a file of 4 GB would be no dictionary, keep what fits.
    const size_t limit = std::min<size_t>(levelFileContents.size(), UINT32_MAX);
    ForEachEntry(levelFileContents, where, [&](std::string_view word, std::string_view, size_t at, size_t length) {
        if (at + length > limit || words_.size() + word.size() > limit) return;
        if (words_.empty()) words_.reserve(std::min(limit, levelFileContents.size() / 4 + 64));
        entries_.push_back({static_cast<std::uint32_t>(words_.size()), static_cast<std::uint32_t>(at),
                            static_cast<std::uint32_t>(length)});
        words_.append(word);
    });
    if (limit < levelFileContents.size()) Log::Warning(where + ": too large; lines past 4 GB ignored");
    entries_.shrink_to_fit();  // skipped lines leave at most a little room
    words_.shrink_to_fit();
    // Meanings are read again from their line when an entry is handed out: from the file
    // when the text came from one, else from the text, kept for it.
    if (sourceFile.empty()) text_ = std::make_shared<const std::string>(std::move(levelFileContents));
    std::string().swap(levelFileContents);
    Reindex();
}

std::string_view wordNMean::WordOf(size_t i) const {
    const size_t to = i + 1 < entries_.size() ? entries_[i + 1].at : words_.size();
    return std::string_view(words_).substr(entries_[i].at, to - entries_[i].at);
}

std::string wordNMean::MeaningOf(size_t i) const {
    const Span& e = entries_[i];
    std::string raw;
    if (text_) {
        raw = text_->substr(e.lineAt, e.lineLength);
    } else if (std::ifstream in(sourceFile, std::ios::binary); in) {
        raw.resize(e.lineLength);
        if (!in.seekg(e.lineAt) || !in.read(raw.data(), static_cast<std::streamsize>(raw.size()))) raw.clear();
    }
    std::string line;
    std::string_view word, meaning;
    if (SplitLine(raw, line, word, meaning) == LineFault::BadWord || word != WordOf(i)) {
        // The file changed or went since it was parsed: the word still counts, without meaning.
        if (!changedLogged_) Log::Warning(sourceFile.string() + ": changed since it was read; meanings left out");
        changedLogged_ = true;
        return {};
    }
    return std::string(meaning);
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
    return {std::string(WordOf(i)), MeaningOf(i)};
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

std::optional<ExtWordData> Dictionary::Find(std::string_view word) {
    if (!files_) return std::nullopt;
    auto it = byLetter_.find(FirstCharacter(word));
    if (it == byLetter_.end()) return std::nullopt;
    ExtraFileArr& file = (*files_)[it->second];
    if (file.wordDatas.empty()) return std::nullopt;
    return file.wordDatas.front().GetLevelWordData(word);
}

}  // namespace brenvik
