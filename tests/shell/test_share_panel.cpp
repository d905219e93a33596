// The share step: tile layout, questions, the captured strip and which word is shown.
#include <gtest/gtest.h>

#include "core/level_data.h"
#include "shell/share_panel.h"

namespace brenvik {
namespace {

TEST(SharePanel, TileRowsAreCentredWithLargeTilesUpToEightLetters) {
    struct Case {
        int letters;
        float step, firstX;
        bool small;
    };
    const Case cases[] = {
        {3, 100, -100, false}, {8, 100, -350, false}, {9, 75, -300, true}, {12, 75, -412.5f, true}};
    for (const Case& c : cases) {
        ShareTileRow row = ShareTileLayout(c.letters);
        EXPECT_FLOAT_EQ(row.step, c.step) << c.letters;
        EXPECT_FLOAT_EQ(row.firstX, c.firstX) << c.letters;
        EXPECT_EQ(row.small, c.small) << c.letters;
        // The row is centred on 0: the last tile mirrors the first.
        EXPECT_FLOAT_EQ(row.firstX + row.step * (c.letters - 1), -row.firstX) << c.letters;
    }
}

TEST(SharePanel, QuestionsByLevelKindAndNumber) {
    const std::string associated = "Can you re-arrange the letters to form a word associated with Dawn?";
    const std::string valid = "Can you re-arrange the letters to form a valid word?";
    EXPECT_EQ(ShareQuestion(ShareLevelKind::Regular, 281, "Dawn"), associated);
    EXPECT_EQ(ShareQuestion(ShareLevelKind::Regular, 282, "Dawn"), valid);
    EXPECT_EQ(ShareQuestion(ShareLevelKind::Special, 900, "Dawn"), associated);
    EXPECT_EQ(ShareQuestion(ShareLevelKind::Daily, 1, "Dawn"), valid);
}

TEST(SharePanel, CapturedStripForPhoneScreens) {
    struct Case {
        int w, h;
        float centreYUp;
        PixelStrip strip;
    };
    const Case cases[] = {
        {1080, 1920, 1080, {0, 456, 1080, 768}},  // 1920 / 2.5 = 768; lower edge 1080 - 384
        {720, 1280, 720, {0, 304, 720, 512}},
        {1080, 2340, 1000, {0, 872, 1080, 936}},
        {1000, 1283, 700, {0, 326, 1000, 513}},  // 513.2 rounds down
        {1000, 1287, 700, {0, 329, 1000, 515}},  // 514.8 rounds up
    };
    for (const Case& c : cases) {
        PixelStrip s = ShareCaptureStrip(c.w, c.h, c.centreYUp);
        EXPECT_EQ(s.width, c.strip.width) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.strip.height) << c.w << "x" << c.h;
        EXPECT_EQ(s.y, c.strip.y) << c.w << "x" << c.h;
        EXPECT_EQ(s.x, 0);
    }
}

TEST(SharePanel, ShownWordCoversTheTopLeftCellElseTheLongest) {
    LevelData covered(R"({"id":"a","type":0,"letters":"tone","rowCount":3,"colCount":4,"words":[
        {"word":"one","vertical":true,"rowIndex":0,"colIndex":3},
        {"word":"note","vertical":false,"rowIndex":0,"colIndex":0}]})");
    covered.ParseLevelFile();
    ASSERT_TRUE(covered.ParseError().empty()) << covered.ParseError();
    EXPECT_EQ(ShareWordFor(covered), "note");

    LevelData uncovered(R"({"id":"b","type":0,"letters":"tones","rowCount":5,"colCount":5,"words":[
        {"word":"one","vertical":false,"rowIndex":0,"colIndex":1},
        {"word":"stone","vertical":false,"rowIndex":2,"colIndex":0},
        {"word":"notes","vertical":true,"rowIndex":0,"colIndex":4}]})");
    uncovered.ParseLevelFile();
    ASSERT_TRUE(uncovered.ParseError().empty()) << uncovered.ParseError();
    EXPECT_EQ(ShareWordFor(uncovered), "notes");  // first of the longest in the level's order
}

}  // namespace
}  // namespace brenvik
