// The level checker against a table of broken levels: each must be caught with its own fault.
#include <gtest/gtest.h>

#include <algorithm>

#include "level_check/level_checker.h"

namespace brenvik {
namespace {

// Each word has a part to play: "tac" has an empty meaning, "atc" is in the dictionary but barred,
// "cta" is blocked and not in the dictionary, and "tca" is in none of the lists. A change here can
// alter which fault a row of the table below sets off.
ContentRules FixtureRules() {
    ContentRules r;
    r.dictionary = {{"cat", "a small feline"},    {"act", "something done"},
                    {"cats", "plural of cat: a small feline"},
                    {"tac", ""},                  {"atc", "a barred word"},
                    {"at", "in or near"},         {"tacs", "a word"}};
    r.blocked = {"cta"};
    r.barred = {"atc"};
    return r;
}

// "act" down column 0, "cat" across row 1, crossing at the c.
const char* kValidGrid = R"({"id":"g1","type":0,"letters":"tca","rowCount":3,"colCount":3,
 "words":[{"word":"cat","awardCoins":true,"vertical":false,"rowIndex":1,"colIndex":0,"coinIndices":[2]},
          {"word":"act","awardCoins":false,"vertical":true,"rowIndex":0,"colIndex":0,"coinIndices":[]}]})";

// The words argument is JSON already, objects from W joined with commas, and an empty string gives
// an empty array.
std::string List(const std::string& letters, const std::string& words) {
    return R"({"id":"l1","type":1,"letters":")" + letters + R"(","words":[)" + words + "]}";
}
std::string W(const std::string& w) { return R"({"word":")" + w + R"(","awardCoins":false})"; }
// The size is stated by the caller and not worked out from the words, so a test can claim a grid
// that its words overrun or do not fill.
std::string Grid(int rows, int cols, const std::string& words, const std::string& letters = "tca") {
    return R"({"id":"g2","type":0,"letters":")" + letters + R"(","rowCount":)" +
           std::to_string(rows) + R"(,"colCount":)" + std::to_string(cols) + R"(,"words":[)" +
           words + "]}";
}
// The coins text goes into the array as it stands, so "1,1" becomes two equal indices and the
// default becomes an empty list.
std::string G(const std::string& w, bool vertical, int r, int c, const std::string& coins = "") {
    return R"({"word":")" + w + R"(","awardCoins":false,"vertical":)" +
           (vertical ? "true" : "false") + R"(,"rowIndex":)" + std::to_string(r) +
           R"(,"colIndex":)" + std::to_string(c) + R"(,"coinIndices":[)" + coins + "]}";
}

TEST(LevelChecker, ValidLevelsHaveNoFaults) {
    ContentRules rules = FixtureRules();
    LevelSummary s;
    auto faults = CheckLevel(kValidGrid, rules, &s);
    for (const auto& f : faults) ADD_FAILURE() << FaultName(f.kind) << ": " << f.message;
    EXPECT_EQ(s.rows, 3);
    // The level lists "cat" before "act", so the summary's order is not the order of the file.
    EXPECT_EQ(s.targets, (std::vector<std::string>{"act", "cat"}));
    // "at" is too short, and "cats" and "tacs" need an s that the wheel lacks. Having no meaning
    // or being barred does not keep a word out of this count.
    EXPECT_EQ(s.bonusWords, 2);  // "tac" and "atc" are dictionary words of 3 letters
    // A list level has no grid fields, and the summary argument may be left out.
    EXPECT_TRUE(CheckLevel(List("cat", W("cat") + "," + W("act")), rules).empty());
}

// The name serves only to identify the row in failure messages.
struct BrokenLevel {
    const char* name;
    std::string text;
    LevelFaultKind expected;
};

TEST(LevelChecker, EachBrokenLevelIsCaughtWithItsFault) {
    ContentRules rules = FixtureRules();
    // These are the sound positions: "act" runs down from (0,0) and "cat" across from (1,0),
    // sharing the c at (1,0). The grid rows below each spoil one thing about this pair or its
    // grid.
    const std::string cat = G("cat", false, 1, 0), act = G("act", true, 0, 0);
    // Some grid rows traced: "cat" from column 1 would end in column 3 of a grid whose last column
    // is 2. "act" down column 1 puts its c on the a of "cat". End to end, row 0 reads "catact",
    // one run that is no listed word. Side by side, the columns read "ca", "ac" and "tt". Coin
    // index 3 is one past the last letter of "cat".
    const std::vector<BrokenLevel> table = {
        {"not json", "{\"id\": \"x\", ", LevelFaultKind::NotJson},
        {"unknown type", R"({"id":"x","type":5,"letters":"cat","words":[{"word":"cat"}]})",
         LevelFaultKind::BadType},
        {"no id", R"({"type":1,"letters":"cat","words":[{"word":"cat"}]})",
         LevelFaultKind::MissingId},
        {"capital letters", List("CAT", W("cat")), LevelFaultKind::BadLetters},
        {"wheel too big", List("catcatca", W("cat")), LevelFaultKind::WheelSize},
        {"no words", List("cat", ""), LevelFaultKind::NoWords},
        {"two-letter target", List("cat", W("cat") + "," + W("at")), LevelFaultKind::ShortWord},
        {"letter used twice", List("cat", W("cat") + "," + W("tat")), LevelFaultKind::NotSpellable},
        {"unknown word", List("cat", W("cat") + "," + W("tca")), LevelFaultKind::NotInDictionary},
        {"word without meaning", List("cat", W("cat") + "," + W("tac")), LevelFaultKind::NoMeaning},
        {"blocked word", List("cat", W("cat") + "," + W("cta")), LevelFaultKind::Blocked},
        {"barred word", List("cat", W("cat") + "," + W("atc")), LevelFaultKind::Barred},
        {"same word twice", List("cat", W("cat") + "," + W("act") + "," + W("cat")),
         LevelFaultKind::DuplicateWord},
        {"no word uses every letter", List("cats", W("cat") + "," + W("act")),
         LevelFaultKind::NoFullWord},
        {"plural beside its singular", List("cats", W("cats") + "," + W("cat")),
         LevelFaultKind::InflectionPair},
        {"grid over 10 rows", Grid(11, 3, cat + "," + act), LevelFaultKind::GridSize},
        {"word leaves the grid", Grid(3, 3, G("cat", false, 1, 1) + "," + act),
         LevelFaultKind::OutsideGrid},
        {"empty row at the edge", Grid(4, 3, cat + "," + act), LevelFaultKind::GridNotTight},
        {"crossing letters differ", Grid(3, 3, cat + "," + G("act", true, 0, 1)),
         LevelFaultKind::CrossingMismatch},
        {"words side by side", Grid(2, 3, G("cat", false, 0, 0) + "," + G("act", false, 1, 0)),
         LevelFaultKind::StrayRun},
        {"words end to end", Grid(1, 6, G("cat", false, 0, 0) + "," + G("act", false, 0, 3)),
         LevelFaultKind::StrayRun},
        {"words apart", Grid(3, 3, G("cat", false, 0, 0) + "," + G("act", false, 2, 0)),
         LevelFaultKind::Disconnected},
        {"coin past the word's end", Grid(3, 3, G("cat", false, 1, 0, "3") + "," + act),
         LevelFaultKind::BadCoinIndex},
        {"coin listed twice", Grid(3, 3, G("cat", false, 1, 0, "1,1") + "," + act),
         LevelFaultKind::BadCoinIndex},
    };
    for (const auto& c : table) {
        auto faults = CheckLevel(c.text, rules);
        // Finding the expected kind among the faults is enough, because one level can be wrong in
        // several ways: the eight-letter wheel with "cat" as its single target also has no word
        // that uses every letter.
        bool found = std::any_of(faults.begin(), faults.end(),
                                 [&](const LevelFault& f) { return f.kind == c.expected; });
        EXPECT_TRUE(found) << c.name << ": expected " << FaultName(c.expected);
        for (const auto& f : faults) EXPECT_FALSE(f.message.empty()) << c.name;
    }
}

TEST(LevelChecker, InflectionsAreTracedToTheirBaseWord) {
    ContentRules rules = FixtureRules();
    // In the fixture "cats" has the meaning lead "plural of cat: ", while "cat" has no lead and is
    // its own base.
    EXPECT_EQ(rules.BaseWordOf("cats"), "cat");
    EXPECT_EQ(rules.BaseWordOf("cat"), "cat");
    EXPECT_TRUE(rules.SameBase("cats", "cat"));
    // Sharing the same letters does not make two words related, so "act" and "cat" may stand in
    // one level.
    EXPECT_FALSE(rules.SameBase("act", "cat"));
}

}  // namespace
}  // namespace brenvik
