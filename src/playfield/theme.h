#pragma once
// The game's look in one place: every colour its scenes draw with and the sizes the game
// screen's panels share. Builders read kTheme when they make their objects; nothing looks a
// colour up by name while drawing. A colour two parts share is one field here, so changing
// it changes both; the text colours are checked against what they stand on by the palette
// test, which lists every pair below.
#include "platform/geometry.h"

namespace brenvik {

namespace theme_base {
// Colours more than one field of the theme is made from (some with an alpha of their own).
inline constexpr Color kNight{0.05f, 0.07f, 0.16f, 1};   // the darkest blue of bars and shadows
inline constexpr Color kInk{0.16f, 0.20f, 0.36f, 1};      // titles and names on light cards
inline constexpr Color kCream{0.98f, 0.97f, 0.94f, 1};    // cards and list entries
inline constexpr Color kGold{1.0f, 0.831f, 0.365f, 1};
inline constexpr Color kCoral{0.86f, 0.36f, 0.30f, 1};
inline constexpr Color kLink{0.33f, 0.42f, 0.82f, 1};
inline constexpr Color kDisc{1, 1, 1, 0.92f};
inline constexpr Color kFrost{1, 1, 1, 0.9f};
}  // namespace theme_base

struct Theme {
    // What every screen stands on, and the words drawn straight on it.
    struct Screen {
        Color backgroundTop, backgroundBottom;  // the launch screen; the bottom one stands in for a missing picture
        Color title, subtitle, text;
        Color bar;     // the top bar: white captions 4.5:1 even over a white picture
        Color shade;   // over the background picture, behind the play field
        Color shadeHighContrast;
        // Dark glass under text that stands on a background picture, which may be as light as
        // white: over white it still gives white text 4.5:1 and the gold 3:1.
        Color backing;
    } screen;
    // The cards that open over the game (popups, the meaning panel, messages).
    struct Card {
        Color backdrop, fill, title, text;
        Color rowBand;    // every other row of the meaning panel
        Color track;      // the level-complete popup's progress track
        Color pointsBox;  // the level-complete popup's points
    } card;
    // Fills of buttons; their captions are white.
    struct Buttons {
        Color go;       // the way forward (play, next, collect), dark enough for white captions
        Color accent;   // menus, hints, back
        Color tool;     // shuffle, meaning, share, close and back arrows
        Color special;  // the special packs
        Color offer;    // a reward the player can watch an ad for
        Color dismiss;
        Color close;    // the meaning panel's close
        Color link;
        Color disabled, active;  // hint buttons that cannot be used, the targeted hint's mode
        Color priceText, disabledTag;
    } button;
    // The shell's lists, entries and icons.
    struct Lists {
        Color item, ink, inkSoft, lockedItem, lockedShade, check, lock, lockHole;
        Color track, downloaded, failed;  // downloadable packs; a failed one reads on its entry
        Color dailyAvailable, dailyNone;  // the daily puzzle's button
        Color disc;  // behind a pack's letters
    } list;
    // The play field.
    struct Play {
        Color notice;  // a word too short, progress that could not be saved
        Color wrong;   // the selected letters of a word that is not one
        Color wheelDisc, wheelHalo, wheelLetter;
        Color slot, hintLetter, cellCoin, cellCoinRim;
        Color counterBack, coin, coinRim;
        Color extraLabel;
        Color prompt, pulse;  // the targeted hint's prompt and the tiles it may take
        Color hand, handShadow;  // the tutorial's tracing hand
        Color ribbon, ribbonText;
        Color confettiGold;
    } play;
    // The share panel and the house ads.
    struct Share {
        Color tile, tileLetter, heading;
        Color headings[5];  // the heading's colours, one per share
        Color adStrip, adBackdrop;
    } share;
    // Text on colours white does not read on (light pack colours).
    Color inkOnColour;
    Color gold;  // the game's warm gold: titles, points and prices
    Color dailyPack, unknownPack;  // the daily puzzle's pack; a pack whose colour does not parse
    Color toggleOff, toggleOn;

    // Sizes the game screen's panels are made with (canvas units).
    struct Sizes {
        Vector2 board{1000, 800}, selected{900, 130}, tooShort{760, 130}, saveNotice{960, 120};
        Vector2 wheel{520, 520}, extraWords{150, 150}, helpButton{136, 136};
        float tooShortRadius = 65, noticeRadius = 40;
        int tooShortFont = 42, noticeFont = 34, noticeMinFont = 20, helpFont = 36;
    } size;
};

inline constexpr Theme kTheme{
    .screen = {.backgroundTop = {0.118f, 0.165f, 0.302f, 1},
               .backgroundBottom = {0.227f, 0.180f, 0.420f, 1},
               .title = theme_base::kGold,
               .subtitle = {0.85f, 0.88f, 0.96f, 1},
               .text = {0.97f, 0.97f, 1.0f, 1},
               .bar = theme_base::kNight.WithAlpha(0.64f),
               .shade = {0.02f, 0.04f, 0.12f, 0.35f},
               .shadeHighContrast = {0.01f, 0.02f, 0.06f, 0.82f},
               .backing = {0.05f, 0.06f, 0.14f, 0.78f}},
    .card = {.backdrop = {0.02f, 0.03f, 0.08f, 0.68f},
             .fill = theme_base::kCream,
             .title = theme_base::kInk,
             .text = {0.22f, 0.23f, 0.30f, 1},
             .rowBand = theme_base::kInk.WithAlpha(0.06f),
             .track = {0.86f, 0.86f, 0.90f, 1},
             .pointsBox = theme_base::kInk},
    .button = {.go = {0.17f, 0.54f, 0.33f, 1},
               .accent = {0.36f, 0.42f, 0.78f, 1},
               .tool = {0.20f, 0.55f, 0.62f, 1},
               .special = {0.62f, 0.36f, 0.78f, 1},
               .offer = {0.74f, 0.42f, 0.08f, 1},
               .dismiss = {0.45f, 0.47f, 0.58f, 1},
               .close = theme_base::kCoral,
               .link = theme_base::kLink,
               .disabled = {0.42f, 0.44f, 0.52f, 0.9f},
               .active = {1.0f, 0.72f, 0.20f, 1},
               .priceText = {0.25f, 0.18f, 0.02f, 1},
               .disabledTag = {0.78f, 0.78f, 0.80f, 1}},
    .list = {.item = theme_base::kCream,
             .ink = theme_base::kInk,
             .inkSoft = {0.40f, 0.43f, 0.55f, 1},
             .lockedItem = {0.70f, 0.72f, 0.78f, 1},
             .lockedShade = {0.35f, 0.37f, 0.45f, 0.45f},
             .check = {0.22f, 0.70f, 0.40f, 1},
             .lock = {0.30f, 0.32f, 0.40f, 1},
             .lockHole = theme_base::kFrost,
             .track = {0.85f, 0.86f, 0.90f, 1},
             .downloaded = {0.18f, 0.55f, 0.34f, 1},
             .failed = {0.72f, 0.20f, 0.18f, 1},
             .dailyAvailable = {0.78f, 0.40f, 0.10f, 1},
             .dailyNone = {0.56f, 0.50f, 0.47f, 1},
             .disc = theme_base::kDisc},
    .play = {.notice = theme_base::kCoral.WithAlpha(0.95f),
             .wrong = {0.86f, 0.22f, 0.24f, 1},
             .wheelDisc = theme_base::kDisc,
             .wheelHalo = {1, 1, 1, 0.28f},
             .wheelLetter = {0.13f, 0.17f, 0.27f, 1},
             .slot = theme_base::kFrost,
             .hintLetter = {0.16f, 0.2f, 0.32f, 1},
             .cellCoin = {0.98f, 0.76f, 0.2f, 1},
             .cellCoinRim = {0.8f, 0.55f, 0.08f, 1},
             .counterBack = {0, 0, 0, 0.28f},
             .coin = {1.0f, 0.76f, 0.16f, 1},
             .coinRim = {0.85f, 0.55f, 0.05f, 1},
             .extraLabel = {1, 1, 1, 0.8f},
             .prompt = {0.08f, 0.10f, 0.22f, 0.85f},
             .pulse = {1.0f, 0.80f, 0.36f, 1},
             .hand = {1, 1, 1, 0.95f},
             .handShadow = theme_base::kNight.WithAlpha(0.55f),
             .ribbon = {1.0f, 0.78f, 0.26f, 1},
             .ribbonText = {0.30f, 0.17f, 0.02f, 1},
             .confettiGold = {1.0f, 0.83f, 0.36f, 1}},
    .share = {.tile = {0.98f, 0.72f, 0.22f, 1},
              .tileLetter = {0.20f, 0.13f, 0.05f, 1},
              .heading = theme_base::kLink,
              .headings = {theme_base::kLink,
                           {0.85f, 0.36f, 0.45f, 1},
                           {0.18f, 0.56f, 0.56f, 1},
                           {0.55f, 0.38f, 0.80f, 1},
                           {0.78f, 0.42f, 0.12f, 1}},
              .adStrip = {0.09f, 0.08f, 0.22f, 1},
              .adBackdrop = {0.02f, 0.02f, 0.08f, 0.88f}},
    .inkOnColour = {0.07f, 0.08f, 0.15f, 1},
    .gold = theme_base::kGold,
    .dailyPack = {0.16f, 0.60f, 0.30f, 1},
    .unknownPack = {0, 1, 0, 1},
    .toggleOff = {0.62f, 0.64f, 0.70f, 1},
    .toggleOn = {0.24f, 0.62f, 0.40f, 1},
    .size = {},
};

}  // namespace brenvik
