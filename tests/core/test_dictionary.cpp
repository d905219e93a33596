/*
 * Checks how dictionary text becomes entries and how a word is looked up in them. Parsing and
 * panel rows are compared with literal results, and the indexed lookup is compared with a plain
 * linear search over random data. The last tests cover copies of a parsed file and the choice of
 * file by first character.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "core/dictionary.h"
#include "core/meanings.h"

namespace brenvik {
namespace {

TEST(Dictionary, ParsesLinesOfWordAndMeaning) {
    auto e = ParseDictionaryText("Tea|A Hot Drink\r\n  oat | grain |extra\nno-bar\nlast|no line feed");
    // Four lines give three entries: text after the final line feed is dropped, and so is a third
    // field such as "extra".
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], (ExtWordData{"tea", "a hot drink"}));
    EXPECT_EQ(e[1], (ExtWordData{"oat ", " grain "}));  // only the whole line is trimmed
    EXPECT_EQ(e[2], (ExtWordData{"no-bar", ""}));
    EXPECT_TRUE(ParseDictionaryText("only|no line feed").empty());
}

TEST(Dictionary, MeaningRowsAreCleanedLikeDictionaryLines) {
    EXPECT_EQ(MeaningPanelRows({{" Tea\r\n", "\tA Hot\r Drink \r"}, {"one", ""}}),
              (std::vector<std::string>{"TEA : a hot drink", "ONE : "}));
}

TEST(Dictionary, IndexGivesTheFirstEntryLikeTheLinearSearch) {
    std::mt19937 rng(3);
    std::string text;
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i) {
        std::string w = "a";
        // The limit is drawn again on each pass, which still adds one to three letters from a-d.
        // At most 84 different words exist, so 3000 lines must repeat many.
        for (int k = 0; k < 1 + static_cast<int>(rng() % 3); ++k) w.push_back(static_cast<char>('a' + rng() % 4));
        words.push_back(w);
        // About half the lines start with a capital, so the index has to ignore case just as the
        // linear search does.
        text += (rng() % 2 ? w : std::string(1, 'A') + w.substr(1)) + "|m" + std::to_string(i) + "\n";
    }
    wordNMean file(text);
    int duplicates = 0;
    for (const std::string& w : words) {
        const ExtWordData* a = file.GetLevelWordData(w);
        const ExtWordData* b = file.LinearLookup(w);
        // Compares addresses, not text, so a later entry with the same word would fail.
        ASSERT_EQ(a, b) << w;
        // The reference points into words, so the subtraction gives the line number. A different
        // number in the meaning shows that an earlier line won.
        if (a->meaning != "m" + std::to_string(&w - words.data())) ++duplicates;
    }
    EXPECT_GT(duplicates, 0) << "the data must hold repeated words to mean anything";
    EXPECT_EQ(file.GetLevelWordData("AAA"), file.LinearLookup("aaa"));
    EXPECT_EQ(file.GetLevelWordData("zzz"), nullptr);
}

TEST(Dictionary, AParsedFileDropsItsTextAndCopiesLookUpInTheirOwnEntries) {
    auto original = std::make_unique<wordNMean>("tea|a hot drink\ntan|a colour\n");
    // This lookup also makes sure the file is parsed, after which the raw text is no longer kept.
    ASSERT_NE(original->GetLevelWordData("tea"), nullptr);
    EXPECT_TRUE(original->levelFileContents.empty());
    wordNMean copy = *original;
    wordNMean assigned;
    assigned = *original;
    original.reset();  // a copy's index must not point into the file it came from
    for (wordNMean* file : {&copy, &assigned}) {
        const ExtWordData* tan = file->GetLevelWordData("TAN");
        ASSERT_NE(tan, nullptr);
        EXPECT_EQ(tan->meaning, "a colour");
        // The result must be the copy's own second entry; an equal entry elsewhere is not enough.
        EXPECT_EQ(tan, &file->Words()[1]);
    }
}

TEST(Dictionary, PicksTheFileByTheExactFirstCharacter) {
    std::vector<ExtraFileArr> files(3);
    files[0].letterTxt = "t";
    files[0].wordDatas.emplace_back("tea|a hot drink\n");
    files[1].letterTxt = "t";  // a second file for the same letter is never consulted
    files[1].wordDatas.emplace_back("tab|a small flap\n");
    files[2].letterTxt = "B";
    files[2].wordDatas.emplace_back("bat|a flying mammal\n");
    Dictionary d(files);
    ASSERT_NE(d.Find("tea"), nullptr);
    EXPECT_EQ(d.Find("tea")->meaning, "a hot drink");
    EXPECT_EQ(d.Find("tab"), nullptr);
    EXPECT_EQ(d.Find("bat"), nullptr);  // "b" is not "B"
    // The first character picks the file exactly, while the search inside it ignores case: "Bat"
    // opens file "B" and finds "bat".
    EXPECT_EQ(d.Find("Bat")->word, "bat");
    EXPECT_EQ(d.Find(""), nullptr);
}

}  // namespace
}  // namespace brenvik
