#pragma once
// The dictionary: one text file per first letter, each line "word|meaning". Decides which
// spelled words that are not target words count as extra words, and supplies meanings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brenvik {

struct ExtWordData {
    std::string word;
    std::string meaning;
    bool operator==(const ExtWordData&) const = default;
};

// One parsed dictionary file. Parsed on first use into one block of text (each entry's word
// and meaning back to back) with an offset per entry: some 80,000 entries cost about the
// size of the files, not a pair of strings each. Look-ups go through an index that gives the
// same entry as a front-to-back search (the first line with that word); entries are handed
// out as copies.
class wordNMean {
public:
    wordNMean() = default;
    explicit wordNMean(std::string text) : levelFileContents(std::move(text)) {}

    // Number of entries, and entry i (0 <= i < size()), in the file's order.
    size_t size();
    ExtWordData Entry(size_t i);
    // First entry whose word equals wo ignoring case; nullopt when none.
    std::optional<ExtWordData> GetLevelWordData(std::string_view wo);
    // The same answer by walking the entries; kept to check the index against.
    std::optional<ExtWordData> LinearLookup(std::string_view wo);

    void Parse();

    // The file's text until Parse, which empties it.
    std::string levelFileContents;
    bool isLoaded = false;
    // Where the text came from, for log lines only.
    std::string sourcePath;

private:
    struct Span {
        std::uint32_t at;          // where the word starts in block_
        std::uint32_t wordLength;  // the meaning follows it, up to the next entry's word
    };
    std::string_view WordOf(size_t i) const;
    std::string_view MeaningOf(size_t i) const;
    void Reindex();
    std::string block_;
    std::vector<Span> entries_;
    std::vector<std::uint32_t> index_;  // entry numbers in word order
};

// The text without carriage returns and surrounding white space, in lower case: how dictionary
// lines and meaning-panel rows are cleaned.
std::string CleanText(std::string_view text);

// Splits dictionary text into entries: lines end at a line feed (text after the last one is
// ignored); each line loses carriage returns, surrounding white space and upper case, then
// splits at '|' into word and meaning. A leading byte-order mark is skipped. A line whose word
// is not UTF-8 is skipped and a meaning that is not is repaired (bad bytes become U+FFFD);
// each such line is logged with sourcePath and its line number.
std::vector<ExtWordData> ParseDictionaryText(std::string_view text,
                                             const std::string& sourcePath = "dictionary file");

struct ExtraFileArr {
    // The first letter of every word in the file, in the wheel's letter case.
    std::string letterTxt;
    // Path of the file relative to the assets folder.
    std::string fileRef;
    // Exactly one element once loaded: the parsed file.
    std::vector<wordNMean> wordDatas;
};

// Finds a word's entry: the first file whose letterTxt is the word's first character, then
// that file's look-up. No file for the letter means no entry. Refers to the files it was
// built over, which must outlive it and keep their places.
class Dictionary {
public:
    Dictionary() = default;
    explicit Dictionary(std::vector<ExtraFileArr>& files) { Build(files); }
    void Build(std::vector<ExtraFileArr>& files);

    std::optional<ExtWordData> Find(std::string_view word);

private:
    std::vector<ExtraFileArr>* files_ = nullptr;
    std::unordered_map<std::string, size_t> byLetter_;
};

// The first character of text as its own string (a whole UTF-8 sequence).
std::string FirstCharacter(std::string_view text);

}  // namespace brenvik
