#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "core/dictionary.h"
#include "core/meanings.h"

namespace brenvik {
namespace {

TEST(Dictionary, ParsesLinesOfWordAndMeaning) {
    const std::string text = "Tea|A Hot Drink\r\n  oat | grain |extra\nno-bar\nodd|\n|lone\nlast|no line feed";
    auto e = ParseDictionaryText(text);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0], (ExtWordData{"tea", "a hot drink"}));
    EXPECT_EQ(e[1], (ExtWordData{"oat ", " grain "}));  // only the whole line is trimmed
    EXPECT_EQ(e[2], (ExtWordData{"no-bar", ""}));
    EXPECT_EQ(e[3], (ExtWordData{"odd", ""}));
    EXPECT_EQ(e[4], (ExtWordData{"", "lone"}));
    EXPECT_TRUE(ParseDictionaryText("only|no line feed").empty());
    // A parsed file keeps the same entries in its one block: each meaning ends where the next
    // entry's word begins, empty ones included.
    wordNMean file(text);
    ASSERT_EQ(file.size(), e.size());
    for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(file.Entry(i), e[i]) << i;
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
        for (int k = 0; k < 1 + static_cast<int>(rng() % 3); ++k) w.push_back(static_cast<char>('a' + rng() % 4));
        words.push_back(w);
        text += (rng() % 2 ? w : std::string(1, 'A') + w.substr(1)) + "|m" + std::to_string(i) + "\n";
    }
    wordNMean file(text);
    int duplicates = 0;
    for (const std::string& w : words) {
        const std::optional<ExtWordData> a = file.GetLevelWordData(w);
        const std::optional<ExtWordData> b = file.LinearLookup(w);
        ASSERT_TRUE(a) << w;
        ASSERT_EQ(a, b) << w;  // the meanings differ between repeats: the same entry
        if (a->meaning != "m" + std::to_string(&w - words.data())) ++duplicates;
    }
    EXPECT_GT(duplicates, 0) << "the data must hold repeated words to mean anything";
    EXPECT_EQ(file.GetLevelWordData("AAA"), file.LinearLookup("aaa"));
    EXPECT_EQ(file.GetLevelWordData("zzz"), std::nullopt);
    EXPECT_EQ(file.GetLevelWordData("a"), std::nullopt);  // a prefix of many words is none of them
}

TEST(Dictionary, AParsedFileDropsItsTextAndCopiesLookUpInTheirOwnEntries) {
    auto original = std::make_unique<wordNMean>("tea|a hot drink\ntan|a colour\n");
    ASSERT_TRUE(original->GetLevelWordData("tea"));
    EXPECT_TRUE(original->levelFileContents.empty());
    wordNMean copy = *original;
    wordNMean assigned;
    assigned = *original;
    original.reset();  // a copy's index must not point into the file it came from
    for (wordNMean* file : {&copy, &assigned}) {
        const std::optional<ExtWordData> tan = file->GetLevelWordData("TAN");
        ASSERT_TRUE(tan);
        EXPECT_EQ(tan->meaning, "a colour");
        ASSERT_EQ(file->size(), 2u);
        EXPECT_EQ(file->Entry(1), *tan);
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
    ASSERT_TRUE(d.Find("tea"));
    EXPECT_EQ(d.Find("tea")->meaning, "a hot drink");
    EXPECT_EQ(d.Find("tab"), std::nullopt);
    EXPECT_EQ(d.Find("bat"), std::nullopt);  // "b" is not "B"
    EXPECT_EQ(d.Find("Bat")->word, "bat");
    EXPECT_EQ(d.Find(""), std::nullopt);
}

}  // namespace
}  // namespace brenvik
