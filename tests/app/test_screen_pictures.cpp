// Pictures are decoded at the size they take on the screen: the level-complete card shows
// the category's picture as the one screen-sized copy the game's background already holds, and
// house-ad pictures and list thumbnails are decoded at the size of their boxes.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/game_scene.h"
#include "app/headless_game.h"
#include "app/script_driver.h"
#include "core/game_controller.h"
#include "e2e/driver_helpers.h"
#include "platform/engine.h"
#include "platform/file_util.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/screen_picture.h"
#include "playfield/level_complete_popup.h"
#include "shell/house_ad_view.h"
#include "shell/ui_controller.h"

namespace brenvik {
namespace {

TEST(ScreenPictures, TheLevelCompleteCardSharesTheBackgroundsScreenSizedCopy) {
    HeadlessGame game({.name = "screen-pictures",
                       .roots = {BRENVIK_SOURCE_ASSETS, BRENVIK_BUILD_ASSETS},
                       .width = 540,
                       .height = 960});
    ASSERT_TRUE(game.ok()) << game.error();
    ScriptDriver driver(game.engine());
    RegisterGameSceneCommands(driver);
    std::ostringstream out;
    auto run = [&](const std::string& line) { ASSERT_TRUE(driver.Execute(line, out)) << line << ": " << out.str(); };
    run("tick 0.1");
    run("play");
    run("tick 1");
    GameController* gc = GameController::Instance();
    ASSERT_TRUE(gc && gc->CurrentActiveLevel());
    for (const WordData& w : gc->CurrentActiveLevel()->levelData->Words()) run("select " + w.Word);
    run("tick " + std::to_string(e2e::kShareStepSeconds));
    run("tap DismissBtn");
    run("tick 1.5");

    Scene& scene = *game.engine().scene();
    auto* card = scene.FindObjectOfType<LevelCompletePopup>();
    auto* ui = UIController::Instance();
    ASSERT_TRUE(card && card->backgroundImage && ui && ui->backgroundImage);
    const std::shared_ptr<Texture>& picture = card->backgroundImage->sprite;
    ASSERT_NE(picture, nullptr) << "the first category has a picture";
    EXPECT_EQ(picture, ui->backgroundImage->sprite) << "one copy for the card and the background";
    EXPECT_LE(picture->width(), 540);
    EXPECT_LE(picture->height(), 960);
}

TEST(ScreenPictures, BytesAreDecodedAtTheSizeOfTheirBoxOnTheScreen) {
    HeadlessGame game({.name = "screen-pictures",
                       .roots = {BRENVIK_SOURCE_ASSETS, BRENVIK_BUILD_ASSETS},
                       .width = 540,
                       .height = 960});
    ASSERT_TRUE(game.ok()) << game.error();
    // 1080x160 and 600x800 pictures; at 540x960 a canvas unit is half a pixel.
    struct Case {
        const char* file;
        Vector2 box;
        int width, height;
    };
    for (const Case& c : {Case{"ads/daily_banner.png", {CanvasSize().x, HouseAdView::kBannerHeight}, 540, 80},
                          Case{"ads/coins_poster.png", HouseAdView::kPosterSize, 450, 600},
                          Case{"ads/coins_poster.png", {122, 210}, 79, 105},
                          Case{"ads/coins_poster.png", {4000, 4000}, 600, 800}}) {  // never enlarged
        std::optional<std::string> bytes = ReadFile(std::filesystem::path(BRENVIK_ASSETS) / c.file);
        ASSERT_TRUE(bytes) << c.file;
        std::shared_ptr<Texture> t = DecodePictureFor(*bytes, c.box);
        ASSERT_NE(t, nullptr) << c.file;
        EXPECT_EQ(t->width(), c.width) << c.file << " in " << c.box.x << "x" << c.box.y;
        EXPECT_EQ(t->height(), c.height) << c.file << " in " << c.box.x << "x" << c.box.y;
    }
    EXPECT_EQ(DecodePictureFor("not a picture", {100, 100}), nullptr);
}

}  // namespace
}  // namespace brenvik
