// Save files of the wrong shape, saves that cannot be written, and saving as progress is made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_harness.h"
#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik::test {
namespace {

using ::testing::HasSubstr;

// A missing or unreadable file reads as "<missing>", so a comparison fails with a visible value
// instead of reading an empty optional.
std::string ReadText(const std::filesystem::path& p) { return ReadFile(p).value_or("<missing>"); }

// Collects log lines while it lives and puts the previous sink back at the end. The sink holds
// this object's address, so a Quiet must stay where it was made. The tests declare it before their
// Game, so it outlives the Game and still receives what teardown logs.
struct Quiet {
    Quiet() {
        old = Log::SetSink([this](LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    ~Quiet() { Log::SetSink(old); }
    // Both pieces must occur in the same line. The default empty second piece is found in every
    // line, so a call with one argument looks for that one alone.
    bool Has(const std::string& a, const std::string& b = "") const {
        for (const auto& l : lines)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    Log::Sink old;
};

// Each document keeps what is sound, is kept aside before anything overwrites it, and is
// logged with the save file's path.
TEST(HostileSave, WrongTypesAreKeptAsideAndSoundValuesKept) {
    const std::string good = R"({"id":"h-cats","data":{"found_words":["cats"],"completed":true}})";
    struct Case { const char* name; std::string doc; int coins; bool catsKept; bool moved; };
    const std::vector<Case> cases = {
        {"coins as text", R"({"save":{"coins":"500","game_points":3,"levels":[)" + good + "]}}", 0, true, false},
        {"negative coins", R"({"save":{"coins":-40,"levels":[)" + good + "]}}", 0, true, false},
        {"record not an object", R"({"save":5})", 30, false, false},
        {"levels not an array", R"({"save":{"coins":9,"levels":{"id":"h-cats"}}})", 9, false, false},
        {"records without an id", R"({"save":{"coins":9,"levels":[{"data":{"found_words":["x"]}},)" + good +
                                      R"(,{"id":7,"data":{}}]}})", 9, true, false},
        {"data not an object", R"({"save":{"coins":9,"levels":[{"id":"h-teab","data":[1]},)" + good + "]}}", 9, true, false},
        {"found word not text", R"({"save":{"coins":9,"levels":[{"id":"h-cats","data":{"found_words":["cats",5],"extra_words":"2"}}]}})", 9, true, false},
        {"top-level array", R"([{"save":{"coins":9}}])", 30, false, true},
        {"nested too deeply", R"({"save":{"coins":9,"x":)" + std::string(70, '[') + std::string(70, ']') + "}}", 30, false, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFileAtomic(dir.path / "save.json", c.doc);
        Quiet log;
        Game::Options o;
        o.config.coinsToStart = 30;
        {
            Game game(dir.path, o);
            EXPECT_EQ(game.gc->Coins(), c.coins) << c.name;
            auto cats = game.gc->GetLevelSaveData("h-cats");
            EXPECT_EQ(cats != nullptr, c.catsKept) << c.name;
            if (cats) {
                EXPECT_EQ(cats->foundWords, std::vector<std::string>{"cats"}) << c.name;
            }
            EXPECT_EQ(game.saveManager->keptAside().size(), 1u) << c.name;
            game.scene->SendApplicationPause(true);  // the save goes over the file now
        }
        EXPECT_EQ(ReadText(dir.path / "save.json.broken-1"), c.doc) << c.name;
        EXPECT_TRUE(log.Has((dir.path / "save.json").string())) << c.name;
        EXPECT_TRUE(JsonReader::Parse(ReadText(dir.path / "save.json"))) << c.name;
        if (c.moved) {
            EXPECT_TRUE(log.Has("kept as")) << c.name;
        }
    }
}

TEST(HostileSave, AFailedSaveSaysWhyAndWhereTellsThePlayerOnceAndTriesAgain) {
    TempDir dir;
    Quiet log;
    std::filesystem::path data = dir.path / "data";
    Game game(data);
    std::vector<std::string> notices;
    game.saveManager->OnSaveFailed.AddListener([&](const std::string& t) { notices.push_back(t); });
    // A file where the data folder should be: nothing can be written inside it.
    std::filesystem::remove_all(data);
    WriteFileAtomic(data, "in the way");
    EXPECT_FALSE(game.saveManager->Save());
    // A second failure in the same run returns false again but adds no notice.
    EXPECT_FALSE(game.saveManager->Save());
    EXPECT_TRUE(log.Has("progress could not be saved", (data / "save.json").string()));
    EXPECT_FALSE(game.saveManager->lastSaveError().empty());
    ASSERT_EQ(notices.size(), 1u) << "one notice for a run of failures";
    EXPECT_THAT(notices[0], HasSubstr("Progress could not be saved"));
    // With the blocking file gone there is no data folder either, so the save below must make the
    // folder itself to succeed.
    std::filesystem::remove(data);
    EXPECT_TRUE(game.saveManager->Save());  // the next save tries again
    EXPECT_TRUE(game.saveManager->lastSaveError().empty());
    std::filesystem::remove_all(data);
    WriteFileAtomic(data, "in the way");
    EXPECT_FALSE(game.saveManager->Save());
    EXPECT_EQ(notices.size(), 2u) << "a new failure after a good save is told again";
    // notices is destroyed before game while the listener still refers to it. With the path free
    // again, a save during teardown would have no such failure to announce.
    std::filesystem::remove(data);
}

TEST(HostileSave, ProgressIsSavedAsItIsMadeAtMostOnceEveryTwoSeconds) {
    TempDir dir;
    Game game(dir.path);
    GameController& gc = *game.gc;
    SaveManager& sm = *game.saveManager;
    gc.StartLevel(0, 0, 0);
    int before = sm.writeCount();
    gc.OnWordSelected("cats");  // a found word: written at once
    EXPECT_EQ(sm.writeCount(), before + 1);
    EXPECT_THAT(ReadText(dir.path / "save.json"), HasSubstr(R"("found_words":["cats"])"));
    gc.OnWordSelected("act");  // within two seconds: waits
    gc.OnWordSelected("tacs");
    EXPECT_EQ(sm.writeCount(), before + 1);
    EXPECT_TRUE(sm.savePending());
    game.Tick(1.0);
    EXPECT_EQ(sm.writeCount(), before + 1);
    game.Tick(1.1);
    EXPECT_EQ(sm.writeCount(), before + 2) << "one write for both";
    EXPECT_THAT(ReadText(dir.path / "save.json"), HasSubstr(R"("found_words":["cats","act")"));
    gc.SetCoins(500);
    gc.ShowHint();  // a hint, long after: at once
    game.Tick(2.5);
    EXPECT_EQ(sm.writeCount(), before + 3);
    EXPECT_THAT(ReadText(dir.path / "save.json"), HasSubstr("\"coins\":450"));
}

}  // namespace
}  // namespace brenvik::test
