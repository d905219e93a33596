// Content, configuration and save files crafted to break the game: each is refused or cleaned
// with a log line naming its file, and the game goes on with what is sound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "core/catalogue.h"
#include "core/coins.h"
#include "core/dictionary.h"
#include "core/game_config.h"
#include "core/level_data.h"
#include "core_harness.h"
#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik::test {
namespace {

using ::testing::HasSubstr;

// Collects log text for as long as it lives and puts the earlier sink back afterwards. The sink
// keeps a pointer to this object, so the object must stay where it was created.
struct Captured {
    Captured() {
        old = Log::SetSink([this](LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    // Runs before the members are destroyed, so no message can reach lines after it is gone.
    ~Captured() { Log::SetSink(old); }
    // Lines holding every one of the parts.
    int Count(std::initializer_list<std::string> parts) const {
        int n = 0;
        for (const std::string& l : lines) {
            bool all = true;
            // The parts may stand in any order within the line, and a line counts once however
            // often they occur in it.
            for (const std::string& p : parts) all = all && l.find(p) != std::string::npos;
            n += all;
        }
        return n;
    }
    std::vector<std::string> lines;
    Log::Sink old;
};

// Pastes its arguments into the JSON text unescaped, so a caller can pass escapes, raw bytes or
// badly shaped words straight to the parser.
std::string Grid(const std::string& letters, const std::string& words, int rows = 3, int cols = 3) {
    return R"({"id":"x","type":0,"letters":")" + letters + R"(","rowCount":)" + std::to_string(rows) +
           R"(,"colCount":)" + std::to_string(cols) + R"(,"words":[)" + words + "]}";
}

TEST(HostileLevels, EachUnplayableLevelHasAContentError) {
    // A sound word, used where the fault should lie elsewhere in the level.
    const std::string cat = R"({"word":"cat","rowIndex":0,"colIndex":0})";
    struct Case { const char* name; std::string text; const char* error; };
    // Each entry breaks one rule. In a three-column grid, "cat" from column 1 would need columns 1
    // to 3 but the last is 2; a coin at 3 lies past its last letter, 2; "tat" needs two t's from a
    // wheel with one. The error text only has to contain the given part.
    const std::vector<Case> cases = {
        {"far row", Grid("cat", R"({"word":"cat","rowIndex":2147483647})"), "rowIndex"},
        {"negative column", Grid("cat", R"({"word":"cat","colIndex":-1})"), "colIndex"},
        {"row of 1e30", Grid("cat", R"({"word":"cat","rowIndex":1e30})"), "rowIndex"},
        {"runs off the grid", Grid("cat", R"({"word":"cat","colIndex":1})"), "outside"},
        {"coin past the end", Grid("cat", R"({"word":"cat","coinIndices":[3]})"), "coin"},
        {"text row count", R"({"id":"x","type":0,"letters":"cat","rowCount":"3","colCount":3,"words":[)" + cat + "]}", "rowCount"},
        {"accented wheel", Grid("c\xc3\xa9t", cat), "letters a-z"},
        {"emoji word", Grid("cat", R"({"word":"c\ud83d\ude00"})"), "not letters"},
        {"stray byte in the wheel", Grid("ca\\u00ff", cat), "letters a-z"},
        {"thirteen letters", R"({"id":"x","type":1,"letters":"abcdefghijklm","words":[{"word":"cab"}]})", "at most 12"},
        {"not made of its letters", Grid("cat", R"({"word":"dog"})"), "cannot be spelled"},
        {"letter used twice", Grid("cat", R"({"word":"tat"})"), "cannot be spelled"},
        {"empty word", Grid("cat", cat + R"(,{"word":""})"), "empty word"},
        {"no words", Grid("cat", ""), "no words"},
        {"words not an array", R"({"id":"x","type":1,"letters":"cat","words":{"word":"cat"}})", "not an array"},
        {"no id", R"({"type":1,"letters":"cat","words":[{"word":"cat"}]})", "id"},
        {"unknown type", R"({"id":"x","type":7,"letters":"cat","words":[{"word":"cat"}]})", "type"},
        {"not json", "{\"id\":", ""},
    };
    for (const Case& c : cases) {
        // Takes the log output of this one level and restores the sink before the next case.
        Captured log;
        LevelData level(c.text);
        ASSERT_FALSE(level.ContentErrors().empty()) << c.name;
        // One fault may produce several messages, so they are joined and the expected part may be
        // in any of them.
        std::string all;
        for (const auto& e : level.ContentErrors()) all += e + "\n";
        EXPECT_THAT(all, HasSubstr(c.error)) << c.name;
        // Nothing read from it can reach outside a 64-cell side.
        for (const WordData& w : level.Words())
            EXPECT_LE(std::max(w.BoardRowEndIndex, w.BoardColEndIndex), 2 * LevelData::kMaxBoardSide) << c.name;
    }
    // The limits from the allowed side: capitals, wheel letters in another order and a coin on the
    // last letter give no error.
    LevelData fine(Grid("tac", "{\"word\":\"CAT\",\"coinIndices\":[2]}"));
    EXPECT_THAT(fine.ContentErrors(), ::testing::IsEmpty());
}

TEST(HostileLevels, TheCatalogueLeavesOutWhatCannotBePlayedAndNumbersTheRest) {
    Captured log;
    auto config = LoadCatalogueConfig({FixtureDir("hostile")});
    ASSERT_TRUE(config);
    // Wrong shapes are named with the catalogue's path: a pack that is not an object, a level
    // file entry that is not a path, coins that are text, level files that are not a list.
    EXPECT_EQ(config->packInfos.size(), 1u);
    EXPECT_EQ(log.Count({"catalogue.json", "pack 2 is not an object"}), 1);
    EXPECT_EQ(log.Count({"catalogue.json", "not a path"}), 1);
    EXPECT_EQ(log.Count({"catalogue.json", "coinsAwarded"}), 1);
    EXPECT_EQ(log.Count({"catalogue.json", "\"levelFiles\" is not an array"}), 1);
    EXPECT_EQ(log.Count({"catalogue.json", "dictionary entry"}), 1);
    EXPECT_EQ(config->ExtraWordFileArr.size(), 2u);

    AssetRoots roots = {FixtureDir("hostile")};
    // The callback supplies each level file's text. Levels that cannot be played are taken out of
    // LevelDatas here, so the list is checked only afterwards.
    CreateCategoryLevelDatas(config->packInfos,
                             [&](const std::string& p) { return ReadAsset(roots, p); });
    auto& levels = config->packInfos[0].categoryInfos[0].LevelDatas;
    ASSERT_EQ(levels.size(), 2u);
    // The level behind a byte-order mark stays, so nothing after it shifts.
    EXPECT_EQ(levels[0].Id(), "h-bom");
    EXPECT_EQ(levels[1].Id(), "h-good");
    // Numbers are given after the unplayable levels are dropped, so the second level kept is
    // number 2 however many files stood before it.
    EXPECT_EQ(levels[1].GameLevelNumber, 2);
    for (const char* file : {"emoji", "accent", "far_row", "not_letters", "empty_word", "no_words",
                             "deep", "not_json", "big_wheel", "wrong_shape"})
        EXPECT_EQ(log.Count({std::string("levels/") + file + ".json"}), 1) << file;
    // Progress is stored by level id, so a second level with the same id is left out and the line
    // names both files.
    EXPECT_EQ(log.Count({"levels/same_id.json", "levels/good.json", "share progress"}), 1);
}

TEST(HostileLevels, DictionaryFilesLoseTheirMarkAndBadBytesButNotTheirWords) {
    Captured log;
    // The literals are split because a hex escape takes in every hex digit that follows; without
    // the break, the a and c of "act" or the b after \xfe would join the byte.
    auto words = ParseDictionaryText("\xEF\xBB\xBF" "act|done\nc\xfe" "b|bad word\ncat|a \xff feline\n", "d/c.txt");
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].word, "act");  // the first word survives the mark
    EXPECT_EQ(words[1].word, "cat");
    // A bad byte in the meaning becomes U+FFFD and the entry stays, whereas a bad byte in the word
    // drops the whole line.
    EXPECT_EQ(words[1].meaning, "a \xEF\xBF\xBD feline");
    // Lines are counted from 1, and the mark at the start does not shift the count.
    EXPECT_EQ(log.Count({"d/c.txt:2", "skipped"}), 1);
    EXPECT_EQ(log.Count({"d/c.txt:3", "replaced"}), 1);
}

// The game keeps a dictionary file's words and reads a meaning from the file again when a word
// is found: it must come out as cleaned as the first reading made it, and a file changed since
// keeps its words without meanings rather than showing another line's.
TEST(HostileLevels, MeaningsReadAgainFromTheFileMatchTheFirstReadingOrAreLeftOut) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "dictionary");
    const auto file = dir.path / "dictionary" / "c.txt";
    ASSERT_TRUE(WriteFileAtomic(file, "\xEF\xBB\xBF" "Cab|A Taxi\r\nc\xfe" "b|bad word\ncat|a \xff feline\ncow\n"));
    std::vector<ExtraFileArr> files(1);
    files[0].letterTxt = "c";
    files[0].fileRef = "dictionary/c.txt";
    Captured log;
    CreateWordAndMeaningDatas(files, AssetRoots{dir.path});
    EXPECT_TRUE(files[0].wordDatas.front().levelFileContents.empty());
    Dictionary dictionary(files);
    EXPECT_EQ(dictionary.Find("cAB"), (ExtWordData{"cab", "a taxi"}));
    EXPECT_EQ(dictionary.Find("cat"), (ExtWordData{"cat", "a \xEF\xBF\xBD feline"}));
    EXPECT_EQ(dictionary.Find("cow"), (ExtWordData{"cow", ""}));
    EXPECT_EQ(dictionary.Find("cb"), std::nullopt);
    EXPECT_EQ(log.Count({"c.txt:3", "replaced"}), 1) << "logged when read, not again at each look-up";

    ASSERT_TRUE(WriteFileAtomic(file, "cot|a small bed\n"));
    EXPECT_EQ(dictionary.Find("cab"), (ExtWordData{"cab", ""}));
    EXPECT_EQ(dictionary.Find("cat"), (ExtWordData{"cat", ""}));
    EXPECT_EQ(dictionary.Find("cot"), std::nullopt);  // words are those first read
    EXPECT_EQ(log.Count({"c.txt", "changed"}), 1);
}

TEST(HostileConfig, SaveFileNameMustBeAPlainFileName) {
    struct Case { const char* name; bool plain; };
    // Letters, digits, underscore, hyphen and an inner dot pass. Separators, a leading dot,
    // non-ASCII letters and the empty name do not, nor does "settings", which would land on the
    // settings.json kept in the same folder.
    for (const Case& c : std::vector<Case>{{"save", true}, {"old_game-2.v1", true},
                                           {"../../x/victim", false}, {"a/b", false}, {"/etc/passwd", false},
                                           {"settings", false}, {"", false}, {"..", false},
                                           {".hidden", false}, {"a\\b", false}, {"caf\xc3\xa9", false}}) {
        EXPECT_EQ(GameConfig::IsPlainSaveFileName(c.name), c.plain) << c.name;
        Captured log;
        GameConfig config = GameConfig::FromJson({{"saveFileName", c.name}});
        // A refused name falls back to "save" with one log line, so loading the config goes on.
        EXPECT_EQ(config.saveFileName, c.plain ? c.name : "save") << c.name;
        EXPECT_EQ(log.Count({"saveFileName", "default"}), c.plain ? 0 : 1) << c.name;
    }
    Captured log;
    GameConfig odd = GameConfig::FromJson(*JsonReader::Parse(
        R"({"coinsToStart":-5,"coinsMultiplier":1e30,"numLevelsTillAd":"3","debugDisableLocking":1})"));
    EXPECT_EQ(odd.coinsToStart, 0);
    EXPECT_EQ(odd.coinsMultiplier, 1);
    EXPECT_EQ(odd.numLevelsTillAd, 3);
    // One line for each of the four odd values, the number given for a true-or-false field
    // included.
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST(HostileConfig, AVictimFileOutsideTheDataFolderIsNeitherReadNorDeleted) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "data");
    WriteFileAtomic(dir.path / "victim.json", R"({"coins":999})");
    WriteFileAtomic(dir.path / "data" / "settings.json", R"({"country":"NO"})");
    for (const char* name : {"../victim", "settings"}) {
        Game::Options o;
        o.config = GameConfig::FromJson({{"saveFileName", name}, {"coinsToStart", 5}});
        Captured log;
        Game game(dir.path / "data", o);
        EXPECT_EQ(game.gc->Coins(), 5) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path / "victim.json"));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "data" / "settings.json"));
}

TEST(HostileCoins, TotalsSaturateAndNeverGoNegative) {
    struct Case { int total; long long amount; int expected; };
    for (const Case& c : std::vector<Case>{{10, 5, 15}, {INT_MAX - 1, 5, INT_MAX},
                                           {5, -10, 0}, {INT_MAX, 1LL * INT_MAX * 1000, INT_MAX},
                                           {-7, 3, 3}, {0, LLONG_MIN / 2, 0}})
        EXPECT_EQ(AddSaturating(c.total, c.amount), c.expected) << c.total << " + " << c.amount;

    TempDir dir;
    Game::Options o;
    o.config.coinsMultiplier = 1000;
    Game game(dir.path, o);
    GameController& gc = *game.gc;
    gc.SetCoins(INT_MAX - 10);
    gc.GiveCoins(INT_MAX, true);
    EXPECT_EQ(gc.Coins(), INT_MAX);
    gc.packInfos[1].categoryInfos[0].coinsAwarded = INT_MAX;  // "one" pays it on completion
    gc.SetGamePoints(INT_MAX - 1);
    gc.StartLevel(1, 0, 0);
    gc.OnWordSelected("one");
    game.Tick(3.0);
    EXPECT_TRUE(gc.GetLevelSaveData("l-one")->completed);
    EXPECT_EQ(gc.Coins(), INT_MAX);
    EXPECT_EQ(gc.GamePoints(), INT_MAX);
    ASSERT_TRUE(game.saveManager->Save());
    EXPECT_THAT(*ReadFile(dir.path / "save.json"), HasSubstr("\"coins\":2147483647"));
}

}  // namespace
}  // namespace brenvik::test
