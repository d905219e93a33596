/*
 * Checks the progress record of one level as it is built, changed by hand, reset, written to JSON
 * and read back. The LevelData gives the grid its shape and the hint flags their lengths, so
 * building and resetting both need it, while loading takes everything from the JSON.
 * foundWordsCountCheck is static and set by loading, so it must be checked right after the load in
 * question.
 */
#include <gtest/gtest.h>

#include "core/json_writer.h"
#include "core/level_save_data.h"

namespace brenvik {
namespace {

// 3 rows x 4 cols: a word across row 0 of length 4, a word down column 3 of length 3.
const char* kGrid = R"({"id":"g","type":0,"letters":"cats","rowCount":3,"colCount":4,"words":[
    {"word":"cats","vertical":false,"rowIndex":0,"colIndex":0},
    {"word":"sat","vertical":true,"rowIndex":0,"colIndex":3}]})";

// Draws the grid one string per row: "." for 0, a cell without a word, "_" for a space, a cell
// still hidden, and the letter itself once shown. The cast to char suits plain ASCII letters only.
std::vector<std::string> Rows(const LevelSaveData& s) {
    std::vector<std::string> out;
    for (auto& row : s.characterGrid) {
        std::string r;
        for (char16_t c : row) r.push_back(c == 0 ? '.' : c == u' ' ? '_' : static_cast<char>(c));
        out.push_back(r);
    }
    return out;
}

TEST(LevelSaveData, NewStateMarksWordCellsHidden) {
    LevelData level(kGrid);
    LevelSaveData s(level);
    // "cats" covers the whole top row, and "sat" adds column 3 in the two rows below. The other
    // six cells stay 0.
    EXPECT_EQ(Rows(s), (std::vector<std::string>{"____", "..._", "..._"}));
    ASSERT_EQ(s.hintIndicesUsed.size(), 2u);
    // Shorter words come first, so "sat" leads although the level lists "cats" first.
    EXPECT_EQ(s.hintIndicesUsed.begin()->first, "sat");  // Words() order
    EXPECT_EQ(*s.hintIndicesUsed.Find("cats"), std::vector<bool>(4, false));
    EXPECT_FALSE(s.completed);
    EXPECT_EQ(s.extraWords, 0);
}

TEST(LevelSaveData, ResetKeepsCompletedAndClearsProgress) {
    LevelData level(kGrid);
    LevelSaveData s(level);
    // Every field is changed before the reset, so each check below shows whether that field was
    // cleared or kept.
    s.completed = true;
    s.extraWords = 3;
    s.foundWords = {"cats", "act"};
    s.hintIndicesUsed.Find("sat")->at(1) = true;
    s.characterGrid[0][0] = u'c';
    s.Reset(level);
    EXPECT_TRUE(s.completed);
    EXPECT_TRUE(s.foundWords.empty());
    EXPECT_EQ(s.extraWords, 0);
    EXPECT_EQ(*s.hintIndicesUsed.Find("sat"), std::vector<bool>(3, false));
    EXPECT_EQ(Rows(s), (std::vector<std::string>{"____", "..._", "..._"}));
}

TEST(LevelSaveData, SavedTextOfASmallState) {
    LevelData level(R"({"id":"g","type":0,"rowCount":1,"colCount":3,"words":[{"word":"ab","rowIndex":0,"colIndex":0}]})");
    LevelSaveData s(level);
    s.foundWords = {"say \"hi\""};
    s.characterGrid[0][0] = u'a';
    // The grid is saved as character codes: 97 is the shown "a", 32 the hidden "b", and 0 the
    // third column, which no word reaches.
    EXPECT_EQ(ConvertToJsonString(s.Save()),
              R"({"found_words":["say \"hi\""],"hint_indices":[{"key":"ab","value":[false,false]}],)"
              R"("character_grid":[[97,32,0]],"completed":false,"extra_words":0})");
    // SaveManual on a new state writes completed as true, though the state itself starts at false;
    // the other values are those of an untouched level.
    EXPECT_EQ(ConvertToJsonString(LevelSaveData(level).SaveManual()),
              R"({"found_words":[],"hint_indices":[{"key":"ab","value":[false,false]}],)"
              R"("character_grid":[[32,32,0]],"completed":true,"extra_words":0})");
}

TEST(LevelSaveData, RoundTripThroughSavedForm) {
    LevelData level(kGrid);
    LevelSaveData s(level);
    // The word with a quote mark shows that escaping on writing is undone on reading.
    s.foundWords = {"sat", "act", "quote\"d"};
    s.hintIndicesUsed.Find("cats")->at(2) = true;
    s.characterGrid[2][3] = u't';
    s.completed = true;
    s.extraWords = 2;
    std::string text = ConvertToJsonString(s.Save());
    LevelSaveData back(*JsonReader::Parse(text));
    EXPECT_EQ(back.foundWords, s.foundWords);
    EXPECT_EQ(back.hintIndicesUsed, s.hintIndicesUsed);
    EXPECT_EQ(back.characterGrid, s.characterGrid);
    EXPECT_TRUE(back.completed);
    EXPECT_EQ(back.extraWords, 2);
    // Loading sets this to the number of found words read, here three.
    EXPECT_EQ(LevelSaveData::foundWordsCountCheck, 3);
}

TEST(LevelSaveData, ListLevelHasNoGridAndAbsentKeysReadEmpty) {
    // A list level ignores its row and column counts, so the grid is empty, but each word still
    // gets one hint flag per letter.
    LevelData list(R"({"id":"l","type":1,"rowCount":3,"colCount":3,"words":[{"word":"dog"}]})");
    EXPECT_EQ(ConvertToJsonString(LevelSaveData(list).Save()),
              R"({"found_words":[],"hint_indices":[{"key":"dog","value":[false,false,false]}],)"
              R"("character_grid":[],"completed":false,"extra_words":0})");
    LevelSaveData empty(Json::object());
    EXPECT_TRUE(empty.characterGrid.empty());
    EXPECT_TRUE(empty.hintIndicesUsed.empty());
    // The key is absent here, yet loading still sets the count, to 0, instead of leaving an
    // earlier load's value.
    EXPECT_EQ(LevelSaveData::foundWordsCountCheck, 0);
}

TEST(LevelSaveData, GridRowThatIsNotAnArrayIsAFormatError) {
    // The first row is sound, so the error must come from the 5 after it: a bad row is refused
    // with an exception and not skipped.
    EXPECT_THROW(LevelSaveData(*JsonReader::Parse(R"({"character_grid":[[32],5]})")), SaveFormatError);
}

}  // namespace
}  // namespace brenvik
