// The share step: tile layout, questions, the captured strip and which word is shown.
#include <gtest/gtest.h>

#include "core/active_level.h"
#include "core/level_data.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "shell/share_panel.h"

namespace brenvik {
namespace {

TEST(SharePanel, TileRowsAreCentredWithLargeTilesUpToEightLetters) {
    struct Case {
        int letters;
        float step, firstX;
        bool small;
    };
    // The first tile sits half the row's span left of centre. Eight letters: 7 * 100 / 2 = 350.
    // Nine letters switch to small tiles with step 75: 8 * 75 / 2 = 300. Twelve: 11 * 75 / 2 =
    // 412.5.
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
    // Neighbouring regular numbers give different questions, while a special level with an even
    // number still asks for the associated word and a daily level with an odd number for the valid
    // one.
    EXPECT_EQ(ShareQuestion(ShareLevelKind::Regular, 281, "Dawn"), associated);
    EXPECT_EQ(ShareQuestion(ShareLevelKind::Regular, 282, "Dawn"), valid);
    EXPECT_EQ(ShareQuestion(ShareLevelKind::Special, 900, "Dawn"), associated);
    EXPECT_EQ(ShareQuestion(ShareLevelKind::Daily, 1, "Dawn"), valid);
}

TEST(SharePanel, SharedPicturesAreNamedApartByKindNumberAndHelp) {
    struct Case { ShareLevelKind kind; int number; bool help; const char* stem; };
    for (const Case& c : std::vector<Case>{{ShareLevelKind::Regular, 7, false, "brenvik-level-7"},
                                           {ShareLevelKind::Regular, 7, true, "brenvik-level-7-help"},
                                           {ShareLevelKind::Daily, 1, false, "brenvik-daily-level-1"},
                                           {ShareLevelKind::Daily, 1, true, "brenvik-daily-level-1-help"},
                                           {ShareLevelKind::Special, 3, true, "brenvik-special-level-3-help"}})
        EXPECT_EQ(ShareFileStem(c.kind, c.number, c.help), c.stem);
}

TEST(SharePanel, CapturedStripForPhoneScreens) {
    struct Case {
        int w, h;
        float centreYUp;
        PixelStrip strip;
    };
    // The centre is measured up from the bottom, but the strip's y counts down from the top. In
    // the first row the lower edge is 696 up, so y = 1920 - 696 - 768 = 456.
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
        // The strip spans the full screen width, so x is 0 whatever the size.
        EXPECT_EQ(s.x, 0);
    }
}

TEST(SharePanel, ShownWordCoversTheTopLeftCellElseTheLongest) {
    // "note" starts in row 0, column 0 and is chosen although "one" comes first in the text.
    LevelData covered(R"({"id":"a","type":0,"letters":"tone","rowCount":3,"colCount":4,"words":[
        {"word":"one","vertical":true,"rowIndex":0,"colIndex":3},
        {"word":"note","vertical":false,"rowIndex":0,"colIndex":0}]})");
    covered.ParseLevelFile();
    ASSERT_TRUE(covered.ParseError().empty()) << covered.ParseError();
    EXPECT_EQ(ShareWordFor(covered), "note");

    // No word here touches row 0, column 0, so length decides and the three-letter "one" is out.
    LevelData uncovered(R"({"id":"b","type":0,"letters":"tones","rowCount":5,"colCount":5,"words":[
        {"word":"one","vertical":false,"rowIndex":0,"colIndex":1},
        {"word":"stone","vertical":false,"rowIndex":2,"colIndex":0},
        {"word":"notes","vertical":true,"rowIndex":0,"colIndex":4}]})");
    uncovered.ParseLevelFile();
    ASSERT_TRUE(uncovered.ParseError().empty()) << uncovered.ParseError();
    EXPECT_EQ(ShareWordFor(uncovered), "notes");  // first of the longest in the level's order
}

TEST(SharePanel, OpensWithShuffledTilesAndALongWordStillFitsTheCard) {
    struct Case {
        std::string word;
        bool small;
    };
    // Five letters use large tiles and sixteen small ones. At the normal small step of 75, sixteen
    // tiles would span 15 * 75 = 1125 between the outer centres alone, wider than the card, so the
    // row has to be fitted.
    for (const Case& c : {Case{"notes", false}, Case{"abcdefghijklmnop", true}}) {
        Scene scene("share");
        GameObject& layer = scene.CreateObject("Panels");
        layer.transform().StretchToParent();
        SharePanel& panel = BuildSharePanel(layer);
        // A fixed seed makes the shuffle the same on each run.
        panel.SetSeed(3);
        // A single row exactly as wide as the word, so the level parses with that word as its only
        // one and it is the word shared.
        LevelData data(R"({"id":"w","type":0,"letters":")" + c.word + R"(","rowCount":1,"colCount":)" +
                       std::to_string(c.word.size()) + R"(,"words":[{"word":")" + c.word +
                       R"(","vertical":false,"rowIndex":0,"colIndex":0}]})");
        data.ParseLevelFile();
        ASSERT_TRUE(data.ParseError().empty()) << data.ParseError();
        data.GameLevelNumber = 7;
        CategoryInfo category;
        category.displayName = "Dawn";
        PackInfo pack;
        // Holds pointers to the locals above, so they have to outlive the popup's use of the
        // level.
        ActiveLevel level{&pack, &category, &data, nullptr};

        panel.showSharePopup(level, true);
        EXPECT_TRUE(panel.isOpen());
        EXPECT_EQ(panel.heading(), "Ask a friend for help!");
        std::string tiles = panel.tiles();
        // Compares the letters regardless of order, since the tiles are shuffled.
        EXPECT_TRUE(std::is_permutation(tiles.begin(), tiles.end(), c.word.begin(), c.word.end()));
        // n letters need n - 1 commas: 9 characters for "notes" and 31 for the long word.
        EXPECT_EQ(panel.bonusWordtoShare.size(), 2 * c.word.size() - 1);  // letters joined with ","

        std::vector<GameObject*> shown = scene.FindGameObjectsWithTag("popupShare");
        ASSERT_EQ(shown.size(), c.word.size());
        // Starts beyond any real coordinate so that the first corner replaces both. Corners are
        // used because centres alone would miss half a tile at each end.
        float left = 1e9f, right = -1e9f;
        for (GameObject* tile : shown) {
            EXPECT_EQ(tile->name(), c.small ? "ShareTileSmall" : "ShareTile");
            EXPECT_FLOAT_EQ(tile->transform().anchoredPosition.y, -130);
            Vector2 corners[4];
            tile->transform().GetWorldCorners(corners);
            for (Vector2 p : corners) left = std::min(left, p.x), right = std::max(right, p.x);
        }
        // The card runs from 35 to 1045, so these limits leave 25 free at each side.
        EXPECT_GE(left, 60.0f) << c.word;  // inside the card (1010 wide, centred on 1080)
        EXPECT_LE(right, 1020.0f) << c.word;

        panel.dismissSharePopup();
        scene.Update();  // destroyed objects go at the end of the frame
        EXPECT_FALSE(panel.isOpen());
        EXPECT_TRUE(scene.FindGameObjectsWithTag("popupShare").empty());
        EXPECT_EQ(panel.heading(), "");
        EXPECT_EQ(panel.bonusWordtoShare, "");
    }
}

}  // namespace
}  // namespace brenvik
