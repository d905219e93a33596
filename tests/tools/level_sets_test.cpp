// The level sets made for the server (daily puzzles, themed special packs): the shipped ones
// keep their rules, and the folder checks catch a broken set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include "content/progress.h"
#include "dictionary/themes.h"
#include "dictionary/wordnet.h"
#include "level_check/folder_checker.h"

namespace brenvik {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = BRENVIK_SOURCE_ASSETS;
const fs::path kWordNet = BRENVIK_WORDNET_DIR;

// WordNet is loaded once and shared by the tests that need it. A failed load is reported in the
// first test that asks for it.
const WordNet& SharedWordNet() {
    static WordNet wn = [] {
        WordNet w;
        std::string error;
        EXPECT_TRUE(w.Load(kWordNet, &error)) << error;
        return w;
    }();
    return wn;
}

// Rules and the catalogue's wheels, as the checker has them before it checks the sets.
struct Shipped {
    ContentRules rules;
    CatalogueFigures catalogue;
    // CheckCatalogue fills both members, so they have to be declared before the constructor body
    // uses them. The faults it returns are not looked at here; the catalogue test in
    // dictionary_test.cpp reports those.
    Shipped() { CheckCatalogue({kAssets, BRENVIK_BUILD_ASSETS}, rules, &catalogue); }
};
Shipped& Content() {
    static Shipped s;
    return s;
}

// The returned function holds rules by reference, so they must outlive it; those from Content()
// are static and do. The cache is behind a shared pointer, so copies of the function use the same
// one.
ThemeTest WordNetThemes(const ContentRules& rules) {
    auto cache = std::make_shared<std::map<std::vector<std::string>, std::set<std::string>>>();
    return [cache, &rules](const std::vector<std::string>& files, const std::string& word) {
        auto it = cache->find(files);
        if (it == cache->end()) {
            // The entry goes in before the words are loaded. If loading fails, the error is
            // reported once for that list of files, and later words find the entry already there.
            it = cache->emplace(files, std::set<std::string>()).first;
            std::string error;
            EXPECT_TRUE(ThemeWords(SharedWordNet(), files, it->second, &error)) << error;
        }
        // An inflected form counts through its base word, so "cats" is in a theme that lists
        // "cat".
        return it->second.count(word) > 0 || it->second.count(rules.BaseWordOf(word)) > 0;
    };
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a checker reads it.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(Themes, ListsComeFromTheFirstSenseOfEachNoun) {
    std::set<std::string> animals, food;
    std::string error;
    ASSERT_TRUE(ThemeWords(SharedWordNet(), {"noun.animal"}, animals, &error)) << error;
    ASSERT_TRUE(ThemeWords(SharedWordNet(), {"noun.food"}, food, &error)) << error;
    for (const char* w : {"cat", "horse", "owl", "wolf"}) EXPECT_TRUE(animals.count(w)) << w;
    for (const char* w : {"bread", "apple", "soup"}) EXPECT_TRUE(food.count(w)) << w;
    EXPECT_FALSE(animals.count("table"));
    EXPECT_FALSE(food.count("cat"));
    std::set<std::string> none;
    // An unknown file name must fail and be named in the error, not quietly give an empty theme.
    EXPECT_FALSE(ThemeWords(SharedWordNet(), {"noun.nothing"}, none, &error));
    EXPECT_NE(error.find("noun.nothing"), std::string::npos);
}

// Every shipped special pack level keeps at least half its targets, and the word its share
// step shows, in the pack's theme; the daily puzzles repeat no catalogue level.
TEST(ShippedSets, SpecialPacksAreThemedAndDailyPuzzlesAreNew) {
    Shipped& s = Content();
    // Both calls below get the same record, which starts with the catalogue's wheels and target
    // sets, so a level that repeats one of these is a fault.
    TakenLevels taken{s.catalogue.wheels, s.catalogue.targetSets};
    CatalogueFigures daily, special;
    auto faults = CheckDailyFolder(kAssets / "daily", s.rules, taken, 6, 7, &daily);
    auto more = CheckSpecialPacks(kAssets / "themed", s.rules, taken, WordNetThemes(s.rules), &special);
    faults.insert(faults.end(), more.begin(), more.end());
    for (const auto& f : faults) ADD_FAILURE() << f.file << ": " << f.message;
    // These minimums keep the test from passing when a folder is empty or mostly unread, since no
    // levels would also mean no faults.
    EXPECT_GE(daily.levels, 366);
    EXPECT_GE(special.levels, 100);
    EXPECT_GE(s.catalogue.levels, 6000);
}

TEST(FolderChecks, CatchBrokenSets) {
    ContentRules rules;
    rules.dictionary = {{"cat", "a small feline"}, {"act", "something done"},
                        {"tea", "a drink"},        {"eat", "take in food"},
                        {"ate", "past of eat: take in food"}};
    const std::string catLevel = R"({"id":"pets-01","type":1,"letters":"tca","words":[
        {"word":"cat","awardCoins":false},{"word":"act","awardCoins":false}]})";
    const std::string teaLevel = R"({"id":"pets-02","type":1,"letters":"tea","words":[
        {"word":"tea","awardCoins":false},{"word":"eat","awardCoins":false}]})";
    // The process id keeps runs at the same time out of each other's folders; the removal below
    // clears what an earlier run with the same id may have left.
    fs::path root = fs::temp_directory_path() / ("brenvik_sets_" + std::to_string(::getpid()));
    fs::remove_all(root);
    Write(root / "themed" / "packs.json",
          R"({"packs":[{"folder":"pets","itemName":"Pets","lexFiles":["noun.animal"],"levels":2},
                       {"folder":"wrong","itemName":"Farm Yard","levels":1}]})");
    Write(root / "themed" / "pets" / "01.json", catLevel);
    Write(root / "themed" / "pets" / "02.json", teaLevel);
    // There are two text files where a pack may have one, which is what sets off the colour file
    // fault expected below.
    Write(root / "themed" / "pets" / "colour.txt", " #12345G\n");
    Write(root / "themed" / "pets" / "extra.txt", "#123456");
    Write(root / "daily" / "001.json", catLevel);  // a 3-letter wheel, and already taken

    auto animalsOnly = [](const std::vector<std::string>&, const std::string& w) { return w == "cat"; };
    TakenLevels taken;
    // The packs have to be checked first: this call records the wheel of pets-01 in taken, which
    // starts empty, and the daily check then finds the same wheel used again.
    auto faults = CheckSpecialPacks(root / "themed", rules, taken, animalsOnly, nullptr);
    auto daily = CheckDailyFolder(root / "daily", rules, taken, 6, 7, nullptr);
    faults.insert(faults.end(), daily.begin(), daily.end());
    std::vector<std::string> expected = {
        "\"Farm Yard\" has folder \"wrong\"",  // the folder must be the name less spaces
        "exactly one picture",                 // none
        "exactly one colour file",             // two
        "0 of 2 targets are theme words",      // pets-02 (tea, eat)
        "repeats another level's",             // the daily level reuses pets-01's wheel
        "wheel of 3 letters, not 6 to 7",
    };
    // A fault from either check will do, and only part of its message has to match.
    for (const auto& e : expected) {
        bool found = false;
        for (const auto& f : faults) found = found || f.message.find(e) != std::string::npos;
        EXPECT_TRUE(found) << "no fault \"" << e << "\"";
    }
    for (const auto& f : faults)  // pets-01 is half themed: one of two targets
        EXPECT_EQ(f.file.find("01.json") != std::string::npos &&
                      f.message.find("theme") != std::string::npos,
                  false)
            << f.file << ": " << f.message;
    fs::remove_all(root);
}

TEST(ShareWord, IsTheFirstTargetOnTheTopLeftCell) {
    // "act" down column 0 crosses "cat" (across row 1) at its c; only "act" reaches (0,0).
    const char* level = R"({"id":"g","type":0,"letters":"tca","rowCount":3,"colCount":3,"words":[
        {"word":"cat","awardCoins":false,"vertical":false,"rowIndex":1,"colIndex":0,"coinIndices":[]},
        {"word":"act","awardCoins":false,"vertical":true,"rowIndex":0,"colIndex":0,"coinIndices":[]}]})";
    // "cat" is listed first but starts at (1,0), so the cell decides and not the order in the
    // file.
    EXPECT_EQ(ShareWord(level), "act");
    const char* noCorner = R"({"id":"g","type":0,"letters":"tca","rowCount":3,"colCount":3,"words":[
        {"word":"cat","awardCoins":false,"vertical":false,"rowIndex":1,"colIndex":0,"coinIndices":[]},
        {"word":"act","awardCoins":false,"vertical":true,"rowIndex":0,"colIndex":2,"coinIndices":[]}]})";
    // Nothing covers (0,0) here, as "cat" lies in row 1 and "act" in column 2, and the answer is
    // an empty string.
    EXPECT_EQ(ShareWord(noCorner), "");
}

TEST(Progress, PlainOutputWritesAFewLinesAndAClosingOne) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // The inner block ends the Progress before the file is closed, since it keeps the pointer
        // to the file that the test owns.
        Progress p("levels", 100, out);
        p.SetInteractive(false);
        for (int i = 1; i <= 100; ++i) p.Update(i, "level-" + std::to_string(i));
        p.Done("all made");
    }
    // Besides going back to the start, this is the repositioning C requires between writing to a
    // stream and reading from it.
    std::rewind(out);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, out)) text += buf;
    std::fclose(out);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.find("levels 10/100 (10%) level-10\n"), std::string::npos);
    EXPECT_NE(text.find("levels 100/100 (100%) done in "), std::string::npos);
    EXPECT_NE(text.find(": all made\n"), std::string::npos);
    size_t lines = std::count(text.begin(), text.end(), '\n');
    // Update(1) prints for tenth 0, then 10, 20 and so on to 100 print one line each. That makes
    // 11, and the closing line is the twelfth.
    EXPECT_LE(lines, 12u);  // a line per tenth and the closing one, not one per level
}

}  // namespace
}  // namespace brenvik
