// The generated dictionary and the shipped catalogue, as the game will see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "content/word_lists.h"
#include "dictionary/dictionary_builder.h"
#include "dictionary/gloss.h"
#include "dictionary/wordnet.h"
#include "level_check/catalogue_checker.h"

namespace brenvik {
namespace {

// The finished dictionary is read from the build's assets, while the word lists it is made from
// stay in the source tree.
const std::filesystem::path kDictionary = std::filesystem::path(BRENVIK_BUILD_ASSETS) / "dictionary";
const std::filesystem::path kListDir =
    std::filesystem::path(BRENVIK_SOURCE_ASSETS) / "dictionary-src";

// Loaded on the first call and kept for the whole run, so the tests share one copy. The lambda
// returns a value, which rules out ASSERT_TRUE, so a failed load is reported in whichever test
// calls first and that test carries on with what was loaded.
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
        // This has to be an ASSERT: the next line reads through the iterator, which must not be
        // end().
        ASSERT_NE(it, Rules().dictionary.end()) << w;
        EXPECT_GE(it->second.size(), 3u) << w;
    }
    // rfind with position 0 can only match at the very start, so this is a "starts with" test: the
    // lead must open the meaning, not merely occur in it.
    EXPECT_EQ(Rules().dictionary.at("cats").rfind("plural of cat: ", 0), 0u);
    EXPECT_EQ(Rules().dictionary.at("walked").rfind("past of walk: ", 0), 0u);
}

TEST(Dictionary, NeverAcceptsABlockedWordOrItsForms) {
    // An empty or cut-down blocked list would let the loop below pass without testing much, so its
    // size is checked first.
    ASSERT_GT(Rules().blocked.size(), 50u);
    for (const auto& w : Rules().blocked) EXPECT_FALSE(Rules().InDictionary(w)) << w;
    for (const char* form : {"bitches", "whores", "sluts"})
        EXPECT_FALSE(Rules().InDictionary(form)) << form;
}

TEST(Dictionary, FilesKeepTheLineFormat) {
    size_t entries = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        // std::string(1, c) turns the letter into a string, giving a.txt to z.txt. A file that
        // cannot be opened leaves the text empty and fails the check below, so each letter needs a
        // file.
        std::ifstream in(kDictionary / (std::string(1, c) + ".txt"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        ASSERT_FALSE(text.empty()) << c;
        // getline accepts a last line without a newline, so the loop below would not notice a
        // missing one.
        ASSERT_EQ(text.back(), '\n') << c;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            ++entries;
            // The split is at the first bar. A second one stays in the meaning, where the
            // character check rejects it.
            size_t bar = line.find('|');
            ASSERT_NE(bar, std::string::npos) << line;
            std::string word = line.substr(0, bar), meaning = line.substr(bar + 1);
            EXPECT_EQ(word[0], c) << line;
            EXPECT_TRUE(IsLowerAlpha(word) && word.size() >= 2 && word.size() <= 12) << line;
            EXPECT_FALSE(meaning.empty()) << line;
            EXPECT_LE(meaning.size(), 90u) << line;
            for (char m : meaning) {
                // Only printable ASCII passes, without capitals. Where char is signed, bytes of
                // 0x80 and above are negative and fail the lower bound.
                EXPECT_TRUE(m >= 0x20 && m < 0x7f && m != '|' && !(m >= 'A' && m <= 'Z')) << line;
                // Stopping here gives one failure for a multi-byte character instead of one for
                // each byte. A capital does not stop the loop.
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
    // A fresh set of rules is passed in and CheckCatalogue fills it, which is why the barred list
    // is tested for content only after the call.
    ContentRules rules;
    CatalogueFigures fig;
    auto faults = CheckCatalogue({BRENVIK_SOURCE_ASSETS, BRENVIK_BUILD_ASSETS}, rules, &fig);
    for (const auto& f : faults) ADD_FAILURE() << f.file << ": " << f.message;
    EXPECT_GE(fig.levels, 1000);
    // With no barred words the loop below would prove nothing about them.
    ASSERT_FALSE(rules.barred.empty());
    for (const auto& [w, n] : fig.targetUses) {
        EXPECT_FALSE(rules.barred.count(w)) << w;
        EXPECT_FALSE(rules.blocked.count(w)) << w;
    }
}

TEST(Gloss, KeepsTheFirstDefinitionWholeOrCutsItWhereAClauseBegins) {
    // The limit max counts the closing "..." as well, since the test compares it with the size of
    // the finished text.
    struct Case {
        const char* gloss;
        size_t max;
        MeaningFit fit;
        const char* expected;
    };
    // The tool case is 43 characters with its parentheses and 23 without, so dropping them meets
    // the limit of 30; the Europe case fits in 80 and keeps its own. The noise case ends after
    // "water" at 34 characters with its dots, because going on to the comma after "vehicles" would
    // make 47, over the limit of 40.
    const Case cases[] = {
        {"take in solid food; \"She ate a banana\"", 80, MeaningFit::Whole, "take in solid food"},
        {"feline mammal usually having fur: domestic cats; wildcats", 80, MeaningFit::Whole,
         "feline mammal usually having fur"},
        {"a Unit of length (used in `Europe')", 80, MeaningFit::Whole,
         "a unit of length (used in 'europe')"},
        {"a tool (esp. with a blade) for cutting wood", 30, MeaningFit::Whole,
         "a tool for cutting wood"},
        // Too long: cut before "where", never inside "before entering ...".
        {"a low triangular area of alluvial deposits where a river divides before entering a "
         "larger body of water", 80, MeaningFit::Clipped,
         "a low triangular area of alluvial deposits..."},
        {"make a noise, as of wind, water, or vehicles, for a long time without stopping", 40,
         MeaningFit::Clipped, "make a noise, as of wind, water..."},
        // No clause begins early enough: no meaning from this sense.
        {"a very long definition going on and on without any break in it", 30, MeaningFit::None, ""},
    };
    for (const auto& c : cases) {
        ShortenedMeaning m = ShortMeaning(c.gloss, c.max);
        EXPECT_EQ(m.fit, c.fit) << c.gloss;
        EXPECT_EQ(m.text, c.expected) << c.gloss;
        EXPECT_LE(m.text.size(), c.max) << c.gloss;
    }
}

// Every dictionary line against WordNet: a meaning that is a strict prefix of one of its
// word's gloss segments must stop where a clause begins. Inflected forms are checked against
// their base word, after their "past of walk: " lead.
TEST(Dictionary, NoMeaningEndsInsideAGlossSegment) {
    WordNet wn;
    std::string error;
    ASSERT_TRUE(wn.Load(BRENVIK_WORDNET_DIR, &error)) << error;
    // Our own lists' meanings are written whole by hand; only WordNet's are checked.
    std::map<std::string, std::string> own;
    ASSERT_TRUE(ReadMeaningFile(kListDir / "function-words.txt", own, &error)) << error;
    ASSERT_TRUE(ReadMeaningFile(kListDir / "overrides.txt", own, &error)) << error;
    std::vector<std::string> cut;
    size_t clipped = 0;
    for (const auto& [word, meaning] : Rules().dictionary) {
        // A word in either of our own lists is skipped altogether, even if WordNet has it too.
        if (own.count(word)) continue;
        std::string lemma = word, rest = meaning;
        size_t colon = meaning.find(": ");
        // For "past of walk: " the colon is at 12 and the last " of " before it at 4, so the base
        // word is the 4 characters from 8, "walk", and the meaning starts at 14. A definition that
        // merely has a colon is left whole unless a single lower-case word stands between " of "
        // and the colon.
        size_t of = colon == std::string::npos ? std::string::npos : meaning.rfind(" of ", colon);
        if (of != std::string::npos && IsLowerAlpha(meaning.substr(of + 4, colon - of - 4))) {
            lemma = meaning.substr(of + 4, colon - of - 4);
            rest = meaning.substr(colon + 2);
        }
        // The dots are not part of the gloss, so they must go before the text can be compared as a
        // prefix.
        if (rest.size() > 3 && rest.compare(rest.size() - 3, 3, "...") == 0) {
            rest.resize(rest.size() - 3);
            ++clipped;
        }
        // Shortening may have dropped parentheses, so both sides are compared without them.
        rest = WithoutParentheses(rest);
        bool whole = false, inside = false;
        // The dictionary line does not say which sense its meaning came from, so the senses of
        // each part of speech are tried. Senses may return null, which the loop condition covers.
        for (WordPos pos : kAllWordPos) {
            const auto* senses = wn.Senses(pos, lemma);
            for (size_t i = 0; senses && i < senses->size(); ++i)
                for (const std::string& seg : GlossSegments(wn.ReadSynset(pos, (*senses)[i]).gloss)) {
                    std::string s = WithoutParentheses(seg);
                    whole = whole || s == rest;  // a whole segment of one of the senses
                    if (s.size() > rest.size() && s.compare(0, rest.size(), rest) == 0 &&
                        !StartsClause(s, rest.size()))
                        inside = true;
                }
        }
        // A meaning can be a whole segment of one sense and also the start of a longer one. The
        // whole match wins, so such a word is not reported.
        if (inside && !whole) cut.push_back(word + "|" + meaning);
    }
    // At most 25 lines are printed to keep the output readable; the check below still fails on the
    // full count.
    for (size_t i = 0; i < std::min<size_t>(cut.size(), 25); ++i) ADD_FAILURE() << cut[i];
    EXPECT_EQ(cut.size(), 0u);
    EXPECT_GT(clipped, 0u);  // the long definitions were cut, not dropped
}

}  // namespace
}  // namespace brenvik
