// The share step through the real binary: a completed board opens it, its picture is written
// and shows the tiles, dismissing completes the level; the help button's step shares and
// completes nothing.
#include <gtest/gtest.h>

#include "e2e/driver_helpers.h"
#include "e2e/picture.h"

namespace brenvik::e2e {
namespace {
namespace fs = std::filesystem;

RunResult RunShare(const std::string& script, const fs::path& dataDir, const std::string& size = "1080x1920") {
    std::string assets = (fs::path(BRENVIK_FIXTURES) / "playfield_small").string();
    // The launch, then the home screen's play button; the play screen swipes in.
    return RunScript("tick 1.05\nplay\ntick 0.35\n" + script,
                     {"--data-dir", dataDir.string(), "--assets", assets, "--size", size});
}

constexpr Rgb kTile{250, 184, 56};  // the share tiles' colour

TEST(ShareFlow, CompletedBoardSharesAPictureThenDismissCompletesTheLevel) {
    ScopedTempDir work("brenvik-share-e2e");
    RunResult r = RunShare(
        "spell note\nspell one\ntick 0.2\nspell eon\n"
        "state\n"            // 0: open, the solved board waving, the panel not yet seen
        "tick 0.9\nstate\n"  // 1: the wave over, the panel shown, no picture yet
        "tick 0.6\nstate\n"  // 2: picture written half a second after, buttons not yet
        "tick 1\nscreenshot " + (work / "step.png").string() + "\nstate\n"  // 3: buttons a second after that
        "tap DismissBtn\nstate\n"  // 4: closed, level completed
        "tick 0.6\nstate\n",       // 5: the level-complete popup
        work / "data");
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0]["celebration"]["waving"], true);
    EXPECT_EQ(s[1]["celebration"]["waving"], false);
    EXPECT_TRUE(s[1]["share"]["picture"].is_null());
    s.erase(s.begin() + 1);  // the share step's own times follow, from the panel showing

    EXPECT_EQ(s[0]["share"]["open"], true);
    EXPECT_EQ(s[0]["share"]["question"],
              "Can you re-arrange the letters to form a word associated with Clover?");
    std::string tiles = s[0]["share"]["tiles"];
    EXPECT_EQ(tiles.size(), 4u);
    EXPECT_TRUE(std::is_permutation(tiles.begin(), tiles.end(), std::string("note").begin()));
    EXPECT_TRUE(s[0]["share"]["picture"].is_null());
    EXPECT_EQ(s[0]["level"]["completed"], false);
    EXPECT_FALSE(s[0]["layout"]["buttons"].contains("DismissBtn"));

    ASSERT_TRUE(s[1]["share"]["picture"].is_string());
    fs::path picture = s[1]["share"]["picture"].get<std::string>();
    EXPECT_EQ(picture.filename(), "shared img.png");
    EXPECT_TRUE(s[2]["layout"]["buttons"].contains("DismissBtn"));
    // The buttons sit on the step's card, not on the dimmed board beside and under them.
    std::optional<Picture> step = Picture::Load(work / "step.png");
    ASSERT_TRUE(step);
    const Json share = s[2]["layout"]["buttons"]["ShareBtn"], dismiss = s[2]["layout"]["buttons"]["DismissBtn"];
    const int below = share[1].get<int>() + share[3].get<int>() + 8, middle = share[1].get<int>() + share[3].get<int>() / 2;
    for (auto [x, y] : {std::pair{share[0].get<int>() - 8, middle}, std::pair{share[0].get<int>() + 20, below},
                        std::pair{dismiss[0].get<int>() + dismiss[2].get<int>() + 8, middle}}) {
        const Rgb c = step->At(x, y);
        EXPECT_LT(Distance(c, Rgb{250, 247, 240}), 30) << "at " << x << "," << y << ": " << c.r << "," << c.g << "," << c.b;
    }

    EXPECT_EQ(s[3]["share"]["open"], false);
    EXPECT_EQ(s[3]["level"]["completed"], true);
    EXPECT_EQ(s[3]["share"]["shares"], Json::array());
    EXPECT_EQ(s[4]["popups"], Json::array({"level_complete"}));
    // Dismissing sends no share event.
    EXPECT_EQ(s[4]["events"].dump().find("Share"), std::string::npos);

    // The picture is a 24-bit strip of the screen with a tile at each tile's place.
    std::optional<Picture> p = Picture::Load(picture);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->bytesPerPixel, 3);
    EXPECT_EQ(p->width, 1080);
    EXPECT_EQ(p->height, 768);
    for (int i = 0; i < 4; ++i) {
        // Tile centres: 100 apart from x = 390, 364 px below the strip's top; beside the letter.
        Rgb c = p->At(390 + 100 * i - 32, 364);
        EXPECT_LT(Distance(c, kTile), 40) << "tile " << i << ": " << c.r << "," << c.g << "," << c.b;
    }
    EXPECT_GT(Distance(p->At(390 + 50, 364), kTile), 100);  // a gap between tiles
}

TEST(ShareFlow, HelpSharesAndCompletesNothing) {
    ScopedTempDir work("brenvik-share-e2e");
    RunResult r = RunShare(
        "spell one\n"
        "tap HelpButton\n"  // before a coin word is found, which hides the button
        "tick 1.6\n"
        "state\n"
        "tap ShareBtn\ntick 0.1\n"
        "state\n",
        work / "data", "720x1280");
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["share"]["heading"], "Ask a friend for help!");
    EXPECT_EQ(s[1]["share"]["open"], false);
    EXPECT_EQ(s[1]["level"]["completed"], false);
    EXPECT_EQ(s[1]["popups"], Json::array());
    ASSERT_EQ(s[1]["share"]["shares"].size(), 1u);
    const Json& share = s[1]["share"]["shares"][0];
    EXPECT_EQ(share["subject"], "Try Brenvik");
    EXPECT_EQ(share["text"].get<std::string>().rfind("Get Brenvik on\n Play Store :", 0), 0u);
    fs::path file = share["file"].get<std::string>();
    EXPECT_EQ(file.parent_path(), work / "data" / "data" / "shares");  // headless: inside the data folder
    EXPECT_EQ(file.filename(), "brenvik-level-1-help.png");  // apart from the solved level's
    std::optional<Picture> p = Picture::Load(file);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 720);
    EXPECT_EQ(p->height, 512);
    const Json& events = s[1]["events"];
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), Json::array({"Help", "R1"}));
}

}  // namespace
}  // namespace brenvik::e2e
