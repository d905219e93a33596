#pragma once
// The dictionary: one text file per first letter, each line "word|meaning". Decides which
// spelled words that are not target words count as extra words, and supplies meanings.
#include <cstdint>
#include <filesystem>
#include <memory>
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

// One parsed dictionary file. Parsed on first use into the words alone, back to back in one
// block, with each entry's place in the text: a meaning is read again from its line (in the
// file, when the text came from one) only when an entry is handed out, so some 80,000 entries
// cost about the size of their words. Look-ups go through an index that gives the same entry
// as a front-to-back search (the first line with that word); entries are handed out as copies.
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
    // The file the text was read from, if any: meanings are read from it again, so the text
    // is not kept. Should the file change meanwhile, entries keep their words and lose their
    // meanings (logged once).
    std::filesystem::path sourceFile;

private:
    struct Span {
        std::uint32_t at;          // where the word starts in words_; it ends where the next one starts
        std::uint32_t lineAt;      // the line's place in the text, line feed left out
        std::uint32_t lineLength;
    };
    std::string_view WordOf(size_t i) const;
    std::string MeaningOf(size_t i) const;
    void Reindex();
    std::string words_;
    std::vector<Span> entries_;
    std::vector<std::uint32_t> index_;  // entry numbers in word order
    std::shared_ptr<const std::string> text_;  // the text, when there is no file to read again
    mutable bool changedLogged_ = false;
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
