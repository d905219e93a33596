/*
 * Builds catalogues and single levels from JSON text held in memory, and checks numbering, late
 * parsing, sorting, lookups and the handling of bad input. CreateCategoryLevelDatas walks the
 * packs through a reader supplied by the test, numbers the levels that are sound and leaves out
 * the others; GetLevelData then finds one by its three indices. A LevelData parses when a property
 * is first read, so isLoaded has to be checked before any accessor is called. Tests that capture
 * log lines replace the global sink and must restore it before their vector dies.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/catalogue.h"
#include "core/level_data.h"
#include "core/level_save_data.h"
#include "platform/log.h"

namespace brenvik {
namespace {

// wordsJson is pasted between the array brackets, so it takes word objects separated by commas,
// without brackets of their own. An empty string gives a level with no words.
std::string GridLevel(const std::string& id, const std::string& wordsJson, int rows = 5, int cols = 5) {
    return R"({"id":")" + id + R"(","type":0,"letters":"abcde","rowCount":)" + std::to_string(rows) +
           R"(,"colCount":)" + std::to_string(cols) + R"(,"words":[)" + wordsJson + "]}";
}

// Packs of the given category sizes, each level file "p/c/k" holding a tiny valid level.
std::vector<PackInfo> MakePacks(const std::vector<std::vector<int>>& sizes) {
    // {{3, 2}, {4}} gives pack 0 two categories of three and two files, the last being "0/1/1",
    // and pack 1 one category of four.
    std::vector<PackInfo> packs;
    for (size_t p = 0; p < sizes.size(); ++p) {
        PackInfo pack;
        for (size_t c = 0; c < sizes[p].size(); ++c) {
            CategoryInfo cat;
            for (int k = 0; k < sizes[p][c]; ++k)
                cat.levelFiles.push_back(std::to_string(p) + "/" + std::to_string(c) + "/" + std::to_string(k));
            pack.categoryInfos.push_back(cat);
        }
        packs.push_back(pack);
    }
    return packs;
}

// Answers every path with the same list level and uses the path as its id. A list level needs no
// board size.
LevelFileReader AnyLevel() {
    return [](const std::string& path) -> std::optional<std::string> {
        return R"({"id":")" + path + R"(","type":1,"letters":"ab","words":[{"word":"ab"}]})";
    };
}

TEST(Catalogue, NumbersLevelsAcrossPacksCategoriesAndLevels) {
    auto packs = MakePacks({{3, 2}, {4}, {1, 1}});
    CreateCategoryLevelDatas(packs, AnyLevel());
    // p, c and k are indices from 0; the three numbers count from 1. game runs on through all
    // packs, pack restarts with each pack and category with each category. For {1, 0, 3}, five
    // levels come before pack 1 and this is its fourth, giving 9, 4 and 4.
    struct Row { int p, c, k, game, pack, category; };
    for (Row r : std::vector<Row>{{0, 0, 0, 1, 1, 1}, {0, 0, 2, 3, 3, 3}, {0, 1, 1, 5, 5, 2},
                                  {1, 0, 0, 6, 1, 1}, {1, 0, 3, 9, 4, 4}, {2, 0, 0, 10, 1, 1},
                                  {2, 1, 0, 11, 2, 1}}) {
        LevelData* l = GetLevelData(packs, r.p, r.c, r.k);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->GameLevelNumber, r.game) << r.p << r.c << r.k;
        EXPECT_EQ(l->PackLevelNumber, r.pack) << r.p << r.c << r.k;
        EXPECT_EQ(l->CategoryLevelNumber, r.category) << r.p << r.c << r.k;
        EXPECT_EQ(l->PackIndex, r.p);
        EXPECT_EQ(l->CategoryIndex, r.c);
        EXPECT_EQ(l->LevelIndex, r.k);
        EXPECT_FALSE(l->isLoaded) << "the build must not parse level files";
    }
    // Each call has one index just past its end: there are three packs, pack 0 has two categories,
    // and its first category has three levels. The answer is null for each.
    EXPECT_EQ(GetLevelData(packs, 3, 0, 0), nullptr);
    EXPECT_EQ(GetLevelData(packs, 0, 2, 0), nullptr);
    EXPECT_EQ(GetLevelData(packs, 0, 0, 3), nullptr);
}

TEST(Catalogue, BrokenOrMissingLevelFilesAreLoggedAndLeftOut) {
    std::vector<std::string> logged;
    auto old = Log::SetSink([&](LogLevel, std::string_view t) { logged.emplace_back(t); });
    auto packs = MakePacks({{4}});
    std::map<std::string, std::string> files = {
        {"0/0/0", R"({"id":"a","type":1,"letters":"ab","words":[{"word":"ab"}]})"},
        {"0/0/1", "{not json"},
        {"0/0/3", R"({"id":"d","type":1,"letters":"ab","words":[{"word":"ab"}]})"}};  // 0/0/2 missing
    CreateCategoryLevelDatas(packs, [&](const std::string& p) -> std::optional<std::string> {
        auto it = files.find(p);
        if (it == files.end()) return std::nullopt;
        return it->second;
    });
    // Restored before the assertions, because a failed ASSERT leaves the test at once and the sink
    // would go on pointing at a dead vector.
    Log::SetSink(old);
    auto& levels = packs[0].categoryInfos[0].LevelDatas;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].Id(), "a");
    EXPECT_EQ(levels[1].Id(), "d");
    // Numbering closes the gaps: file "0/0/3" becomes index 1 and game level 2, so an index need
    // not match the position of its file in levelFiles.
    EXPECT_EQ(levels[1].LevelIndex, 1);
    EXPECT_EQ(levels[1].GameLevelNumber, 2);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("0/0/1"), std::string::npos);
    EXPECT_NE(logged[1].find("0/0/2"), std::string::npos);
}

TEST(Catalogue, SharedReaderEntriesKeepNoTextAndReadTheirFileWhenFirstUsed) {
    auto packs = MakePacks({{2}});
    std::map<std::string, std::string> files = {
        {"0/0/0", R"({"id":"a","type":1,"letters":"ab","words":[{"word":"ab"}]})"},
        {"0/0/1", R"({"id":"b","type":1,"letters":"ab","words":[{"word":"ba"}]})"}};
    int reads = 0;
    // The entries go back to this reader after the build, so reads and files, captured by
    // reference, must still be alive whenever a level is first used.
    CreateCategoryLevelDatas(packs, std::make_shared<const LevelFileReader>(
                                        [&](const std::string& p) -> std::optional<std::string> {
                                            ++reads;
                                            auto it = files.find(p);
                                            if (it == files.end()) return std::nullopt;
                                            return it->second;
                                        }));
    EXPECT_EQ(reads, 2) << "each file is checked once at the build";
    auto& levels = packs[0].categoryInfos[0].LevelDatas;
    ASSERT_EQ(levels.size(), 2u);
    for (const LevelData& l : levels) EXPECT_TRUE(l.levelFileContents.empty());
    // Id() causes the one further read, and Words() below uses what that loaded, so the count goes
    // from 2 to 3.
    EXPECT_EQ(levels[0].Id(), "a");
    EXPECT_EQ(levels[0].Words().front().Word, "ab");
    EXPECT_EQ(reads, 3) << "read again once, on first use";

    // A file gone since the build: that level cannot be played, and says why.
    std::vector<std::string> logged;
    auto old = Log::SetSink([&](LogLevel, std::string_view t) { logged.emplace_back(t); });
    // The reader sees this change through its reference. levels[1] has not been used since the
    // build, so its first use finds the file gone.
    files.erase("0/0/1");
    EXPECT_FALSE(levels[1].ContentErrors().empty());
    Log::SetSink(old);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("0/0/1"), std::string::npos);
}

TEST(LevelData, WordsAreSortedShortestFirstThenAlphabetically) {
    // The three-letter words come first, then "pear", then "apple". "Ant" precedes "ape" with or
    // without regard to case, so this does not settle how case is ordered.
    LevelData l(GridLevel("x", R"({"word":"apple"},{"word":"pea"},{"word":"pear"},{"word":"ape"},{"word":"Ant"})"));
    std::vector<std::string> order;
    for (auto& w : l.Words()) order.push_back(w.Word);
    EXPECT_EQ(order, (std::vector<std::string>{"Ant", "ape", "pea", "pear", "apple"}));
}

TEST(LevelData, EndCellsFollowOrientationAndLength) {
    LevelData l(GridLevel("x", R"({"word":"pear","vertical":false,"rowIndex":2,"colIndex":1,"coinIndices":[0,2]},
                                  {"word":"ape","vertical":true,"rowIndex":0,"colIndex":3})"));
    const WordData* pear = l.GetLevelWordData("pear");
    const WordData* ape = l.GetLevelWordData("ape");
    ASSERT_TRUE(pear && ape);
    // The end is start plus length minus one along the word's direction: "pear" runs from column 1
    // to 1 + 4 - 1 = 4 in row 2, and "ape" from row 0 to 2 in column 3.
    EXPECT_EQ(std::pair(pear->BoardRowEndIndex, pear->BoardColEndIndex), std::pair(2, 4));
    EXPECT_EQ(std::pair(ape->BoardRowEndIndex, ape->BoardColEndIndex), std::pair(2, 3));
    EXPECT_EQ(*pear->CoinIndices, (std::vector<int>{0, 2}));
    // A grid word without coinIndices gets an empty list, whereas a word in a list level has no
    // list at all.
    EXPECT_TRUE(ape->CoinIndices && ape->CoinIndices->empty());
}

TEST(LevelData, LookUpsByTextOrientationAndCell) {
    // "cats" across row 0; "sat" down from (0,3): they cross at (0,3).
    LevelData l(GridLevel("x", R"({"word":"CATS","vertical":false,"rowIndex":0,"colIndex":0},
                                  {"word":"sat","vertical":true,"rowIndex":0,"colIndex":3})"));
    // Text is matched whole and without regard to case, and the word comes back as the level
    // spells it.
    ASSERT_NE(l.GetLevelWordData("cats"), nullptr);
    EXPECT_EQ(l.GetLevelWordData("cats")->Word, "CATS");
    EXPECT_EQ(l.GetLevelWordData("SAT")->Word, "sat");
    EXPECT_EQ(l.GetLevelWordData("cat"), nullptr);

    EXPECT_EQ(l.GetLevelWordData(true, 2, 3)->Word, "sat");
    // Both words cover (0,3), so the first argument decides: true finds the vertical one, false
    // the horizontal one.
    EXPECT_EQ(l.GetLevelWordData(false, 0, 3)->Word, "CATS");
    EXPECT_EQ(l.GetLevelWordData(true, 0, 2), nullptr);

    // Starts at -1, which no lookup below should leave, so it shows that letter was written.
    int letter = -1;
    EXPECT_EQ(l.GetLevelWordData(0, 3, letter)->Word, "sat");  // shorter word wins the crossing
    EXPECT_EQ(letter, 0);
    // letter is the position within the word: column 2 is the third letter of "CATS", and two
    // lines on, row 2 is the third letter of "sat".
    EXPECT_EQ(l.GetLevelWordData(0, 2, letter)->Word, "CATS");
    EXPECT_EQ(letter, 2);
    EXPECT_EQ(l.GetLevelWordData(2, 3, letter)->Word, "sat");
    EXPECT_EQ(letter, 2);
    EXPECT_EQ(l.GetLevelWordData(1, 0, letter), nullptr);
    // A miss also sets letter to 0, which is a valid position too, so only the null result tells
    // that no word is there.
    EXPECT_EQ(letter, 0);
}

TEST(LevelData, ListLevelReadsOnlyWordAndCoinsFlag) {
    // The board size, direction, position and coin list given here must all be ignored, as the
    // zeros and the unset list below show.
    LevelData l(R"({"id":"l","type":1,"letters":"dog","rowCount":4,"colCount":4,
                    "words":[{"word":"dog","awardCoins":true,"vertical":true,"rowIndex":2,"colIndex":1,"coinIndices":[1]}]})");
    EXPECT_EQ(l.LevelType(), LevelData::Type::List);
    EXPECT_EQ(l.BoardRows(), 0);
    EXPECT_EQ(l.BoardCols(), 0);
    const WordData& w = l.Words().at(0);
    EXPECT_TRUE(w.AwardCoins);
    EXPECT_FALSE(w.IsVerticalOnBoard);
    EXPECT_EQ(w.BoardRowStartIndex, 0);
    EXPECT_EQ(w.BoardColEndIndex, 0);
    EXPECT_FALSE(w.CoinIndices.has_value());
}

TEST(LevelData, ParsesOnFirstReadOnly) {
    LevelData l(GridLevel("first", R"({"word":"ab"})"));
    EXPECT_FALSE(l.isLoaded);
    EXPECT_EQ(l.Words().size(), 1u);
    EXPECT_TRUE(l.isLoaded);
    // Replacing the text after the first parse changes nothing: one word and the id "first"
    // remain, not the two words of the new text.
    l.levelFileContents = GridLevel("second", R"({"word":"cd"},{"word":"ef"})");
    EXPECT_EQ(l.Words().size(), 1u);
    EXPECT_EQ(l.Id(), "first");
}

TEST(LevelData, BadTextAndRepeatedWordsAreReported) {
    std::vector<std::string> logged;
    auto old = Log::SetSink([&](LogLevel, std::string_view t) { logged.emplace_back(t); });
    // This text is not valid JSON, while notObject below is valid but an array. Both must give an
    // empty level with a parse error.
    LevelData broken("[1,2");
    broken.sourcePath = "levels/broken.json";
    EXPECT_TRUE(broken.Words().empty());
    EXPECT_FALSE(broken.ParseError().empty());
    LevelData notObject("[1,2]");
    EXPECT_TRUE(notObject.Id().empty());
    EXPECT_FALSE(notObject.ParseError().empty());
    // "TEA" repeats "tea" apart from case, so it is dropped and reported in its own spelling. The
    // different rows show which copy stayed.
    LevelData twice(GridLevel("t", R"({"word":"tea","rowIndex":0},{"word":"TEA","rowIndex":1},{"word":"eat"})"));
    EXPECT_EQ(twice.Words().size(), 2u);
    Log::SetSink(old);
    EXPECT_EQ(twice.GetLevelWordData("tea")->BoardRowStartIndex, 0);  // the first copy stays
    EXPECT_EQ(twice.DuplicateWords(), std::vector<std::string>{"TEA"});
    // A level with no words still parses without an error.
    EXPECT_TRUE(LevelData(GridLevel("ok", "")).ParseError().empty());
    ASSERT_GE(logged.size(), 3u);
    EXPECT_NE(logged[0].find("levels/broken.json"), std::string::npos);
}

TEST(LevelData, GridSizeOutsideTheCapLeavesAnEmptyLevel) {
    // The cap applies to each side and includes 64: 65 rows are refused even with one column. Zero
    // is allowed and keeps its word, while negative sizes are refused.
    struct Case { int rows, cols; bool ok; };
    for (const Case& k : std::vector<Case>{
             {200000, 3, false}, {3, 200000, false}, {-1, 3, false}, {3, -2, false},
             {65, 1, false}, {64, 64, true}, {0, 0, true}}) {
        std::vector<std::string> logged;
        auto old = Log::SetSink([&](LogLevel, std::string_view t) { logged.emplace_back(t); });
        LevelData l(GridLevel("big", R"({"word":"ab"})", k.rows, k.cols));
        // Set before the first read, since the parse is what logs the path.
        l.sourcePath = "levels/big.json";
        // Building the state reads the level for the first time, so the parse and its log line
        // happen here, while the capturing sink is in place.
        LevelSaveData state(l);  // a board this size must not be allocated
        Log::SetSink(old);
        EXPECT_EQ(l.ParseError().empty(), k.ok) << k.rows << "x" << k.cols;
        EXPECT_EQ(l.Words().size(), k.ok ? 1u : 0u);
        EXPECT_EQ(l.BoardRows(), k.ok ? k.rows : 0);
        EXPECT_EQ(l.BoardCols(), k.ok ? k.cols : 0);
        EXPECT_EQ(state.characterGrid.size(), static_cast<size_t>(k.ok ? k.rows : 0));
        if (!k.ok) {
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find("levels/big.json"), std::string::npos);
        }
    }
}

TEST(LevelData, AbsentKeysReadAsDefaults) {
    LevelData l(R"({"words":[{"word":"ab"}]})");
    EXPECT_EQ(l.Id(), "");
    EXPECT_EQ(l.LevelType(), LevelData::Type::Grid);
    EXPECT_EQ(l.BoardRows(), 0);
    // The word starts at (0,0) and runs across by default, so its end is 0 + 2 - 1 = 1, although
    // the board has no columns.
    EXPECT_EQ(l.Words().at(0).BoardColEndIndex, 1);
}

}  // namespace
}  // namespace brenvik
