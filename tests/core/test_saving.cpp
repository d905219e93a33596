#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/json_writer.h"
#include "core_harness.h"
#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik::test {
namespace {

using ::testing::ElementsAre;

// An absent file reads as "<missing>", so a comparison fails with a readable text, and a test can
// also expect absence by that value.
std::string ReadText(const std::filesystem::path& p) { return ReadFile(p).value_or("<missing>"); }

// Directory iteration has no defined order, so the names are sorted to make the result comparable.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Saving, DocumentTextOfASmallState) {
    TempDir dir;
    Game game(dir.path);
    game.gc->SetCoins(42);
    game.gc->StartLevel(1, 0, 0);  // "one": 1 x 3 grid
    ASSERT_TRUE(game.saveManager->Save());
    EXPECT_EQ(ReadText(dir.path / "save.json"),
              R"({"save":{"levels":[{"id":"l-one","data":{"found_words":[],)"
              R"("hint_indices":[{"key":"one","value":[false,false,false]}],)"
              R"("character_grid":[[32,32,32]],"completed":false,"extra_words":0}}],)"
              R"("coins":42,"game_points":0,"num_levels_till_ad_shown":2}})");
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"save.json"}) << "no temporary file left";
}

TEST(Saving, PauseAndEndSaveAndANewRunGetsEverythingBack) {
    TempDir dir;
    std::string before;
    {
        Game game(dir.path);
        game.gc->StartLevel(0, 0, 0);
        game.gc->OnWordSelected("cats");
        game.gc->OnWordSelected("act");
        game.gc->SetCoins(77);
        game.gc->SetGamePoints(9);
        game.scene->SendApplicationPause(true);
        before = ReadText(dir.path / "save.json");
        EXPECT_NE(before.find(R"("found_words":["cats","act"])"), std::string::npos);
        game.gc->OnWordSelected("cat");  // changed after the pause: saved at the end
    }
    Game again(dir.path);
    GameController& gc = *again.gc;
    EXPECT_EQ(gc.Coins(), 77);
    EXPECT_EQ(gc.GamePoints(), 9);
    EXPECT_EQ(gc.NumLevelsTillAdShows(), 2);
    auto state = gc.GetLevelSaveData("h-cats");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->foundWords, (std::vector<std::string>{"cats", "act", "cat"}));
    EXPECT_EQ(state->extraWords, 2);
    EXPECT_EQ(state->characterGrid[0], (std::vector<char16_t>{u'c', u'a', u't', u's'}));
    EXPECT_THAT(GameController::wordAndMeaningArr(),
                ElementsAre(ExtWordData{"cats", "more than one cat"}, ExtWordData{"act", "to do something"},
                            ExtWordData{"cat", "a small animal"}));
    EXPECT_EQ(gc.eventOutbox().front().first, "app opened");
    EXPECT_EQ(gc.eventOutbox().front().second.substr(0, 3), "77|");
    gc.StartLevel(0, 0, 0);
    EXPECT_TRUE(again.meaningButton->activeSelf());
}

TEST(Saving, FreshInstallGetsStartingCoinsAndNoLevels) {
    TempDir dir;
    Game::Options o;
    o.config.coinsToStart = 150;
    Game game(dir.path, o);
    EXPECT_EQ(game.gc->Coins(), 150);
    EXPECT_EQ(game.gc->NumLevelsTillAdShows(), 0);
    EXPECT_THAT(game.log.With("coins."), ElementsAre("coins.SetCoinsText 150"));
    EXPECT_EQ(game.gc->eventOutbox().size(), 0u) << "no \"app opened\" without a save";
}

TEST(Saving, UnparseableSaveIsKeptAsideNotOverwritten) {
    TempDir dir;
    WriteFileAtomic(dir.path / "save.json", "{\"save\": {\"coins\": 12");
    {
        Game::Options o;
        o.config.coinsToStart = 30;
        Game game(dir.path, o);
        EXPECT_EQ(game.gc->Coins(), 30);
        EXPECT_EQ(game.saveManager->keptAside().size(), 1u);
        game.scene->SendApplicationPause(true);
    }
    EXPECT_EQ(ReadText(dir.path / "save.json.broken-1"), "{\"save\": {\"coins\": 12");
    EXPECT_NE(ReadText(dir.path / "save.json").find("\"coins\":30"), std::string::npos);
}

TEST(Saving, BrokenLevelStateIsSkippedAndTheFileKeptAside) {
    TempDir dir;
    std::string doc =
        R"({"save":{"levels":[{"id":"h-cats","data":{"found_words":["cats"],"completed":true}},)"
        R"({"id":"h-teab","data":{"character_grid":[7]}}],"coins":5}})";
    WriteFileAtomic(dir.path / "save.json", doc);
    auto old = Log::SetSink([](LogLevel, std::string_view) {});
    Game game(dir.path);
    Log::SetSink(old);
    EXPECT_EQ(game.gc->Coins(), 5);
    EXPECT_NE(game.gc->GetLevelSaveData("h-cats"), nullptr);
    EXPECT_EQ(game.gc->GetLevelSaveData("h-teab"), nullptr);
    EXPECT_EQ(ReadText(dir.path / "save.json.broken-1"), doc);
    EXPECT_EQ(ReadText(dir.path / "save.json"), doc) << "the save file stays until the next save";
    game.scene->SendApplicationPause(true);
    EXPECT_NE(ReadText(dir.path / "save.json").find(R"("id":"h-cats")"), std::string::npos);
    EXPECT_EQ(ReadText(dir.path / "save.json.broken-1"), doc);
}

TEST(Saving, RecordsOfComponentsNotCreatedThisRunAreKept) {
    TempDir dir;
    WriteFileAtomic(dir.path / "save.json",
                    R"({"sound_manager":{"muted":true},"save":{"coins":4},"mobile_ads_manager":{"n":2}})");
    Game game(dir.path);
    game.gc->SetCoins(6);
    ASSERT_TRUE(game.saveManager->Save());
    std::string text = ReadText(dir.path / "save.json");
    EXPECT_EQ(text.substr(0, text.find("\"levels\"")), R"({"save":{)");
    EXPECT_NE(text.find(R"("coins":6)"), std::string::npos);
    EXPECT_EQ(text.substr(text.find(R"(,"sound_manager")")),
              R"(,"sound_manager":{"muted":true},"mobile_ads_manager":{"n":2}})");
}

// The import writes the save file before any other component has asked for its record.
TEST(Saving, LegacyImportKeepsTheSaveFileItWritesOver) {
    struct Case { std::string saveFile, expectAfterImport, expectKeptAside; };
    for (const Case& k : std::vector<Case>{
             {R"({"oldgame":{"coins":1},"sound_manager":{"muted":true}})",
              R"(,"sound_manager":{"muted":true}})", "<missing>"},
             {"{not json", "}}", "{not json"}}) {
        TempDir dir;
        WriteFileAtomic(dir.path / "save.json", k.saveFile);
        WriteFileAtomic(dir.path / "oldgame.json", R"({"coins":64})");
        Game::Options o;
        o.config.saveFileName = "oldgame";
        auto old = Log::SetSink([](LogLevel, std::string_view) {});
        Game game(dir.path, o);
        Log::SetSink(old);
        EXPECT_EQ(game.gc->Coins(), 64);
        std::string text = ReadText(dir.path / "save.json");
        EXPECT_EQ(text.rfind(R"({"oldgame":{"levels":[],"coins":64,)", 0), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - k.expectAfterImport.size()), k.expectAfterImport);
        EXPECT_EQ(ReadText(dir.path / "save.json.broken-1"), k.expectKeptAside);
        EXPECT_FALSE(std::filesystem::exists(dir.path / "oldgame.json"));
    }
}

TEST(Saving, LegacyFileWithABrokenLevelStateIsImportedAndACopyKept) {
    TempDir dir;
    std::string legacy = R"({"levels":[{"id":"h-teab","data":{"character_grid":[7]}}],"coins":3})";
    WriteFileAtomic(dir.path / "oldgame.json", legacy);
    Game::Options o;
    o.config.saveFileName = "oldgame";
    auto old = Log::SetSink([](LogLevel, std::string_view) {});
    Game game(dir.path, o);
    Log::SetSink(old);
    EXPECT_EQ(game.gc->Coins(), 3);
    EXPECT_EQ(ReadText(dir.path / "oldgame.json.broken-1"), legacy);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "oldgame.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "save.json.broken-1"));
}

// Missing cells of a saved grid must not count as revealed: spelling "ate" would find "eat".
TEST(Saving, SavedGridOfTheWrongSizeIsRebuiltAtLevelStart) {
    // The first case has no saved grid at all, the second a grid of 1 x 3 for a level of 3 x 3.
    for (std::string grid : {"", R"(,"character_grid":[[32,32,32]])"}) {
        TempDir dir;
        WriteFileAtomic(dir.path / "save.json",
                        R"({"save":{"levels":[{"id":"h-teab","data":{"found_words":["tea"],)"
                        R"("hint_indices":[{"key":"bat","value":[true,false,false]}])" +
                            grid + "}}]}}");
        std::vector<std::string> logged;
        auto old = Log::SetSink([&](LogLevel, std::string_view t) { logged.emplace_back(t); });
        Game game(dir.path);
        game.gc->StartLevel(0, 0, 1);
        Log::SetSink(old);
        // The rebuilt grid comes from the other saved fields: row 0 from the found word "tea", and
        // the "b" from the first hint flag of "bat". Cells that neither explains are blank.
        EXPECT_EQ(game.Grid(), (std::vector<std::string>{"tea", "b__", "___"})) << grid;
        EXPECT_EQ(*game.State().hintIndicesUsed.Find("bat"),
                  (std::vector<bool>{true, false, false}));
        // "eat" had no saved hint entry, so it gets one flag per letter, all false.
        EXPECT_EQ(*game.State().hintIndicesUsed.Find("eat"), std::vector<bool>(3, false));
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                                [](auto& l) { return l.find("'h-teab'") != std::string::npos; }));
        game.gc->OnWordSelected("ate");
        EXPECT_EQ(game.Found(), (std::vector<std::string>{"tea", "ate"}));
    }
}

TEST(Saving, LegacyFileIsImportedOnceThenTheSaveFileIsUsed) {
    TempDir dir;
    WriteFileAtomic(dir.path / "oldgame.json",
                    R"({"levels":[{"id":"h-cats","data":{"found_words":["sat"]}}],"coins":64,"game_points":3})");
    Game::Options o;
    o.config.saveFileName = "oldgame";
    std::vector<std::string> logged;
    {
        auto old = Log::SetSink([&](LogLevel, std::string_view t) { logged.emplace_back(t); });
        Game game(dir.path, o);
        Log::SetSink(old);
        EXPECT_EQ(game.gc->Coins(), 64);
        EXPECT_EQ(game.gc->GetLevelSaveData("h-cats")->foundWords, std::vector<std::string>{"sat"});
        EXPECT_FALSE(std::filesystem::exists(dir.path / "oldgame.json"));
        EXPECT_NE(ReadText(dir.path / "save.json").find(R"({"oldgame":{"levels")"), std::string::npos)
            << "the import is on disk before the legacy file goes";
        game.gc->SetCoins(65);
    }
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [](auto& l) { return l.rfind("LoadSave=={", 0) == 0; }));
    Game again(dir.path, o);
    EXPECT_EQ(again.gc->Coins(), 65);
    EXPECT_EQ(again.gc->GamePoints(), 3);
}

TEST(Saving, DefaultSaveIdNeverImportsTheSaveFileAsLegacy) {
    TempDir dir;
    WriteFileAtomic(dir.path / "save.json", R"({"save":{"coins":8}})");
    { Game game(dir.path); EXPECT_EQ(game.gc->Coins(), 8); }
    EXPECT_TRUE(std::filesystem::exists(dir.path / "save.json"));
}

TEST(Saving, ControllerGoneBeforeTheSaveManagerStillGetsSaved) {
    TempDir dir;
    Game game(dir.path);
    game.gc->SetCoins(91);
    GameObject::Destroy(&game.gc->gameObject());
    game.gc = nullptr;
    game.Tick(1.0 / 60);
    ASSERT_TRUE(game.saveManager->Save());
    EXPECT_NE(ReadText(dir.path / "save.json").find("\"coins\":91"), std::string::npos);
}

TEST(Saving, JsonWriterEscapesAndKeepsOrder) {
    Json v = Json::object();
    v["z"] = "a\"b\\c\n";
    v["a"] = Json::array({true, -3, "x"});
    // In the raw string each backslash is literal: the quote, the backslash and the line break in
    // the value each become two characters. "z" stays ahead of "a" because insertion order is
    // kept, not sorted.
    EXPECT_EQ(ConvertToJsonString(v), R"({"z":"a\"b\\c\n","a":[true,-3,"x"]})");
    EXPECT_EQ(JsonReader::Parse(ConvertToJsonString(v))->at("z"), "a\"b\\c\n");
}

// Values other layers set from outside (a balance, the position, the level points) reach the
// save file and what shows them without the caller asking for either.
TEST(Saving, StateSetFromOutsideIsShownAndWritten) {
    TempDir dir;
    Game game(dir.path);
    game.Tick(10);  // past the first start's own writes
    game.log.clear();
    game.gc->SetCoins(321);
    game.gc->SetGamePoints(12);
    game.gc->SetPosition({0, 1, 0, false});
    EXPECT_THAT(game.log.With("coins."), ElementsAre("coins.SetCoinsText 321"));
    game.Tick(10);
    const std::string text = ReadText(dir.path / "save.json");
    EXPECT_NE(text.find(R"("coins":321)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("game_points":12)"), std::string::npos) << text;
    EXPECT_EQ(game.gc->NextCategoryIndex(), 1);
}

}  // namespace
}  // namespace brenvik::test
