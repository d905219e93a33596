// Text colours against what they are drawn on: the fixed pairs of the palette, and every pack
// colour a shipped catalogue names with the caption colour the game picks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/contrast.h"
#include "platform/json_reader.h"
#include "playfield/ui_factory.h"
#include "shell/daily_puzzle_button.h"
#include "shell/shell_ui.h"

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
    EXPECT_FLOAT_EQ(Contrast::Ratio(Ui::kGold, Ui::kCard), Contrast::Ratio(Ui::kCard, Ui::kGold));
    const Color mid = Contrast::Over(Color::Black().WithAlpha(0.5f), Color::White());
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(Contrast::Needed(23), 4.5f);
    EXPECT_FLOAT_EQ(Contrast::Needed(24), 3.0f);
}

struct Pair {
    const char* what;
    Color text, background;
    float fontSize;
};

TEST(Palette, EveryFixedTextPairIsReadable) {
    const Color lockedPanel = Contrast::Over(ShellUi::kLockedShade, ShellUi::kLockedItem);
    // Text on the background picture stands on dark glass; the picture may be white.
    const Color glass = Contrast::Over(Ui::kBacking, Color::White());
    const Pair pairs[] = {
        {"card title", Ui::kCardTitle, Ui::kCard, 56},
        {"card text", Ui::kCardText, Ui::kCard, 22},
        {"list item name", ShellUi::kInk, ShellUi::kItem, 26},
        {"list item levels", ShellUi::kInkSoft, ShellUi::kItem, 18},
        {"locked item name", ShellUi::kInk, lockedPanel, 26},
        {"locked item levels", ShellUi::kInk, lockedPanel, 24},
        {"caption on the go green", Color::White(), Ui::kGo, 30},
        {"heading on glass over a light picture", Ui::kGold, glass, 36},
        {"message on glass over a light picture", Color::White(), glass, 18},
        {"caption on the accent", Color::White(), ShellUi::kAccent, 30},
        {"daily puzzle, available", Color::White(), DailyPuzzleButton::kAvailable, 44},
        {"daily puzzle, none today", Color::White(), DailyPuzzleButton::kNone, 44},
    };
    for (const Pair& p : pairs) {
        const float ratio = Contrast::Ratio(p.text, Contrast::Over(p.background, Color::White()));
        EXPECT_GE(ratio, Contrast::Needed(p.fontSize)) << p.what << " measures " << ratio << ":1";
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
            someInk = someInk || text == Ui::kInkOnColour;
            const float ratio = Contrast::Ratio(text, colour);
            EXPECT_GE(ratio, Contrast::Needed(size)) << where << " at " << size << " measures " << ratio << ":1";
        }
    // The light packs read in ink; white on them measured about 2:1.
    EXPECT_TRUE(someInk);
    EXPECT_EQ(Ui::TextOn(Color::FromHex("#3B3F8C"), 20), Color::White());
    EXPECT_EQ(Ui::TextOn(Color::FromHex("#7BC96F"), 100), Ui::kInkOnColour);
}

}  // namespace
}  // namespace brenvik
