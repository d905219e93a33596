// The generated dictionary and the shipped catalogue, as the game will see them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/word_lists.h"
#include "dictionary/gloss.h"
#include "level_check/catalogue_checker.h"

namespace brenvik {
namespace {

const std::filesystem::path kDictionary = std::filesystem::path(BRENVIK_BUILD_ASSETS) / "dictionary";
const std::filesystem::path kListDir =
    std::filesystem::path(BRENVIK_SOURCE_ASSETS) / "dictionary-src";

const ContentRules& Rules() {
    static ContentRules rules = [] {
        ContentRules r;
        std::string error;
        EXPECT_TRUE(r.Load(kDictionary, kListDir, &error)) << error;
        return r;
    }();
    return rules;
}

TEST(Dictionary, AcceptsEverydayWordsWithAMeaning) {
    for (const char* w : {"cat", "cats", "dog", "eat", "ate", "the", "and", "she", "walk",
                          "walked", "walking", "bigger", "biggest", "mice", "went", "boxes",
                          "happy", "happier", "friend", "garden", "played", "stopped", "running",
                          "houses", "quickly", "thought", "seven", "women", "better", "cities"}) {
        auto it = Rules().dictionary.find(w);
        ASSERT_NE(it, Rules().dictionary.end()) << w;
        EXPECT_GE(it->second.size(), 3u) << w;
    }
    EXPECT_EQ(Rules().dictionary.at("cats").rfind("plural of cat: ", 0), 0u);
    EXPECT_EQ(Rules().dictionary.at("walked").rfind("past of walk: ", 0), 0u);
}

TEST(Dictionary, NeverAcceptsABlockedWordOrItsForms) {
    ASSERT_GT(Rules().blocked.size(), 50u);
    for (const auto& w : Rules().blocked) EXPECT_FALSE(Rules().InDictionary(w)) << w;
    for (const char* form : {"bitches", "whores", "sluts"})
        EXPECT_FALSE(Rules().InDictionary(form)) << form;
}

TEST(Dictionary, FilesKeepTheLineFormat) {
    size_t entries = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        std::ifstream in(kDictionary / (std::string(1, c) + ".txt"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        ASSERT_FALSE(text.empty()) << c;
        ASSERT_EQ(text.back(), '\n') << c;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            ++entries;
            size_t bar = line.find('|');
            ASSERT_NE(bar, std::string::npos) << line;
            std::string word = line.substr(0, bar), meaning = line.substr(bar + 1);
            EXPECT_EQ(word[0], c) << line;
            EXPECT_TRUE(IsLowerAlpha(word) && word.size() >= 2 && word.size() <= 12) << line;
            EXPECT_FALSE(meaning.empty()) << line;
            EXPECT_LE(meaning.size(), 90u) << line;
            for (char m : meaning) {
                EXPECT_TRUE(m >= 0x20 && m < 0x7f && m != '|' && !(m >= 'A' && m <= 'Z')) << line;
                if (m < 0x20 || m >= 0x7f || m == '|') break;
            }
        }
    }
    EXPECT_GT(entries, 60000u);
    EXPECT_LT(entries, 100000u);
}

TEST(Dictionary, NoticeShipsBesideTheFiles) {
    std::ifstream in(kDictionary / "NOTICE.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("WordNet"), std::string::npos);
    EXPECT_NE(ss.str().find("Kevin Atkinson"), std::string::npos);
}

TEST(Catalogue, NoTargetIsBarredOrBlocked) {
    ContentRules rules;
    CatalogueFigures fig;
    auto faults = CheckCatalogue({BRENVIK_SOURCE_ASSETS, BRENVIK_BUILD_ASSETS}, rules, &fig);
    for (const auto& f : faults) ADD_FAILURE() << f.file << ": " << f.message;
    EXPECT_GE(fig.levels, 1000);
    ASSERT_FALSE(rules.barred.empty());
    for (const auto& [w, n] : fig.targetUses) {
        EXPECT_FALSE(rules.barred.count(w)) << w;
        EXPECT_FALSE(rules.blocked.count(w)) << w;
    }
}

TEST(Gloss, KeepsTheFirstDefinitionShortAndPlain) {
    struct Case {
        const char* gloss;
        size_t max;
        const char* expected;
    };
    const Case cases[] = {
        {"take in solid food; \"She ate a banana\"", 80, "take in solid food"},
        {"feline mammal usually having fur: domestic cats; wildcats", 80,
         "feline mammal usually having fur"},
        {"a Unit of length (used in `Europe')", 80, "a unit of length (used in 'europe')"},
        {"a very long definition that goes on and on and will not stop for anything", 30,
         "a very long definition"},
        {"a tool (esp. with a blade) for cutting wood", 20, "a tool for cutting"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortMeaning(c.gloss, c.max), c.expected) << c.gloss;
}

}  // namespace
}  // namespace brenvik
