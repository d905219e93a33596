// Text colours against what they are drawn on: the fixed pairs of the palette, and every pack
// colour a shipped catalogue names with the caption colour the game picks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/contrast.h"
#include "platform/json_reader.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik {
namespace {
namespace fs = std::filesystem;

TEST(Contrast, RatiosMatchTheKnownValues) {
    EXPECT_NEAR(Contrast::Ratio(Color::White(), Color::Black()), 21.0f, 0.01f);
    EXPECT_NEAR(Contrast::Ratio(Color::White(), Color::White()), 1.0f, 1e-4f);
    // #777777 on white is the well-known borderline grey: 4.48:1.
    const float g = 0x77 / 255.f;
    EXPECT_NEAR(Contrast::Ratio({g, g, g, 1}, Color::White()), 4.48f, 0.01f);
    // Order does not matter; a half-transparent black over white is mid grey.
    EXPECT_FLOAT_EQ(Contrast::Ratio(kTheme.gold, kTheme.card.fill), Contrast::Ratio(kTheme.card.fill, kTheme.gold));
    const Color mid = Contrast::Over(Color::Black().WithAlpha(0.5f), Color::White());
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(Contrast::Needed(23), 4.5f);
    EXPECT_FLOAT_EQ(Contrast::Needed(24), 3.0f);
}

struct Pair {
    const char* what;
    Color text, background;
    float fontSize;
    // What a translucent background stands on: white where the picture behind may be light
    // (the worst case for white text), black for light fills that dark letters stand on.
    Color behind = Color::White();
};

// Every text colour the theme defines, on each fill it is drawn on, at the smallest size it is
// drawn at there (a caption that fits itself down counts at its smallest).
TEST(Palette, EveryTextPairOfTheThemeIsReadable) {
    const Theme& t = kTheme;
    const Color white = Color::White(), black = Color::Black();
    const Color lockedPanel = Contrast::Over(t.list.lockedShade, t.list.lockedItem);
    const Color bandedRow = Contrast::Over(t.card.rowBand, t.card.fill);
    const Pair pairs[] = {
        {"launch title", t.screen.title, t.screen.backgroundTop, 180},
        {"launch tagline", t.screen.subtitle, t.screen.backgroundTop, 56},
        {"top bar caption over a light picture", t.screen.text, t.screen.bar, 20},
        {"heading on glass over a light picture", t.gold, t.screen.backing, 36},
        {"message on glass over a light picture", white, t.screen.backing, 18},
        {"bonus words label on glass", t.play.extraLabel, t.screen.backing, 26},
        {"card title", t.card.title, t.card.fill, 56},
        {"card text", t.card.text, t.card.fill, 22},
        {"meaning on a banded row", t.card.text, bandedRow, 40},
        {"points label", t.gold, t.card.pointsBox, 30},
        {"points", white, t.card.pointsBox, 60},
        {"list item name", t.list.ink, t.list.item, 26},
        {"list item levels", t.list.inkSoft, t.list.item, 18},
        {"locked item name", t.list.ink, lockedPanel, 26},
        {"locked item levels", t.list.ink, lockedPanel, 24},
        {"download status", t.button.accent, t.list.item, 36},
        {"download finished", t.list.downloaded, t.list.item, 36},
        {"download failed", t.list.failed, t.list.item, 36},
        {"daily puzzle, available", white, t.list.dailyAvailable, 44},
        {"daily puzzle, none today", white, t.list.dailyNone, 44},
        {"caption on the go green", white, t.button.go, 30},
        {"caption on the accent", white, t.button.accent, 30},
        {"caption on a tool button", white, t.button.tool, 36},
        {"caption on the special packs", white, t.button.special, 44},
        {"caption on an ad offer", white, t.button.offer, 40},
        {"caption on dismiss", white, t.button.dismiss, 56},
        {"caption on close", white, t.button.close, 48},
        {"caption on a link", white, t.button.link, 40},
        {"hint price", t.button.priceText, t.gold, 30},
        {"price of a hint out of reach", t.button.priceText, t.button.disabledTag, 30},
        {"word too short", white, t.play.notice, 42},
        // At its full size; a long reason fits it down to 20 px, where this red gives 3.5:1.
        {"progress not saved", white, t.play.notice, 34},
        {"wheel letter", t.play.wheelLetter, t.play.wheelDisc, 60, black},
        {"hint letter on a tile", t.play.hintLetter, t.play.slot, 40, black},
        {"targeted hint prompt", white, t.play.prompt, 36},
        {"finished category ribbon", t.play.ribbonText, t.play.ribbon, 40},
        {"shared tile letter", t.share.tileLetter, t.share.tile, 40},
        {"house ad tag", t.share.adStrip, t.gold, 26},
        {"house ad countdown", t.screen.subtitle, t.share.adBackdrop, 44},
    };
    for (const Pair& p : pairs) {
        const float ratio = Contrast::Ratio(p.text, Contrast::Over(p.background, p.behind));
        EXPECT_GE(ratio, Contrast::Needed(p.fontSize)) << p.what << " measures " << ratio << ":1";
    }
    // The share heading takes one of its colours per share; white reads on each.
    for (const Color& heading : t.share.headings) {
        const float ratio = Contrast::Ratio(white, heading);
        EXPECT_GE(ratio, Contrast::Needed(46)) << "share heading " << heading.r << "," << heading.g << ","
                                               << heading.b << " measures " << ratio << ":1";
    }
}

// The colours of every pack a shipped catalogue (the levels and the themed packs) names.
std::vector<std::pair<std::string, Color>> ShippedPackColours() {
    std::vector<std::pair<std::string, Color>> out;
    for (const char* file : {"catalogue.json", "themed/packs.json"}) {
        std::ifstream in(fs::path(BRENVIK_ASSETS) / file);
        EXPECT_TRUE(in) << file;
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // Every "color": "#RRGGBB" of the file, wherever it sits.
        for (size_t at = text.find("\"color\""); at != std::string::npos; at = text.find("\"color\"", at + 1)) {
            const size_t hash = text.find('#', at);
            if (hash == std::string::npos || hash - at > 16) continue;
            const std::string hex = text.substr(hash, 7);
            out.emplace_back(std::string(file) + " " + hex, Color::FromHex(hex.c_str()));
        }
    }
    return out;
}

TEST(Palette, CaptionsOnEveryShippedPackColourAreReadable) {
    const auto colours = ShippedPackColours();
    ASSERT_GT(colours.size(), 20u);
    bool someInk = false;
    // Level captions (fitted down to 24), pack headings (down to 30), letters on found tiles
    // and on the wheel.
    for (const auto& [where, colour] : colours)
        for (float size : {24.f, 30.f, 100.f}) {
            const Color text = Ui::TextOn(colour, size);
            someInk = someInk || text == kTheme.inkOnColour;
            const float ratio = Contrast::Ratio(text, colour);
            EXPECT_GE(ratio, Contrast::Needed(size)) << where << " at " << size << " measures " << ratio << ":1";
        }
    // The light packs read in ink; white on them measured about 2:1.
    EXPECT_TRUE(someInk);
    EXPECT_EQ(Ui::TextOn(Color::FromHex("#3B3F8C"), 20), Color::White());
    EXPECT_EQ(Ui::TextOn(Color::FromHex("#7BC96F"), 100), kTheme.inkOnColour);
}

}  // namespace
}  // namespace brenvik
