// The house banner lies over the screens and under every popup: a popup's backdrop dims it
// and takes its touches; with no popup it is pressed as usual.
#include <gtest/gtest.h>

#include "app/shell_harness.h"
#include "shell/house_ad_view.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

TEST_F(ShellScene, TheBannerIsUnderThePopupsAndUntouchableWhileOneIsOpen) {
    HouseAdView* view = HouseAdView::Instance();
    ASSERT_TRUE(view);
    int clicks = 0;
    view->onClicked = [&](const HouseCreative&) { ++clicks; };
    view->ShowBanner(HouseCreative{}, BannerPosition::Bottom);
    Seconds(0.1);
    ASSERT_TRUE(Has(State()["buttons"], "BannerAdPicture"));

    struct Case { const char* popup; std::vector<int> numbers; };
    for (const Case& c : std::vector<Case>{{"settings", {}}, {"DailyRewardPopup", {20, 100, 120}}}) {
        SCOPED_TRACE(c.popup);
        popups().OpenWithNumbers(c.popup, c.numbers);
        Seconds(0.4);
        EXPECT_FALSE(Has(State()["buttons"], "BannerAdPicture"));
        EXPECT_FALSE(Run("tap BannerAdPicture"));
        EXPECT_NE(out.str().find("covered by"), std::string::npos);
        EXPECT_TRUE(popups().CloseActivePopup());
        Seconds(0.4);
    }
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(Run("tap BannerAdPicture"));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
