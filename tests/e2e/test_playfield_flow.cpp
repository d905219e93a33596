// Whole runs of the game screen through the real binary: every word goes in through the wheel's
// input path (`spell`), hints and shuffles through the screen's buttons, cells through real
// taps. Runs use the small fixture tests/fixtures/playfield_small: a 3x4 grid level "g-note"
// (note, one, eon; a coin on the "t" of note) and a list level "l-dear" (red, dare, dear,
// read), a dictionary with bonus words (ton, toe, ...) and 2-letter words (on, to, ...).
//
// Screenshots are read back and checked by what they must show: every tile of the board is
// found with the board's own layout on screen (tiles are the only things drawn on the plain
// background of the board's area), each is classed as found (pack-coloured tile with a white
// letter), hinted (pale slot with a dark letter) or hidden (pale slot, no letter), and the
// letters are compared with each other: equal letters must look alike, different ones not.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/driver_helpers.h"
#include "e2e/picture.h"

namespace brenvik::e2e {
namespace {
namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;  // a quarter of the reference canvas
constexpr double kToScreen = kWidth / 1080.0;

std::vector<std::string> Strings(const Json& arr) {
    std::vector<std::string> out;
    for (const Json& v : arr) out.push_back(v.get<std::string>());
    return out;
}

std::string Sorted(std::string s) {
    std::sort(s.begin(), s.end());
    return s;
}

// ---- reading screenshots ---------------------------------------------------------------------

// Share of the pixels of a rectangle of the reference canvas (x right, y down from the top-left,
// like the screen) of picture p that pass the test.
template <class Test>
double ShareIn(const Picture& p, double x0, double y0, double x1, double y1, Test test) {
    int n = 0, hits = 0;
    for (int y = static_cast<int>(y0 * kToScreen); y < static_cast<int>(y1 * kToScreen); ++y)
        for (int x = static_cast<int>(x0 * kToScreen); x < static_cast<int>(x1 * kToScreen); ++x, ++n)
            hits += test(p.At(x, y)) ? 1 : 0;
    return n ? static_cast<double>(hits) / n : 0;
}

// The board's tile colours: the fixture's pack colour #2A9D5C behind found letters, white found
// letters, the pale empty slot and the dark letter of a hint.
constexpr Rgb kPackColour{0x2A, 0x9D, 0x5C};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kSlot{233, 233, 238};
constexpr Rgb kHintLetter{41, 51, 82};
bool IsPack(Rgb c) {
    return Distance(c, kPackColour) < 45;
}
bool IsWhite(Rgb c) {
    return c.r >= 246 && c.g >= 246 && c.b >= 246;
}
bool IsPale(Rgb c) {
    return std::min({c.r, c.g, c.b}) > 200 && std::max({c.r, c.g, c.b}) < 246 &&
           std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 30;
}
bool IsDark(Rgb c) {
    return std::max({c.r, c.g, c.b}) < 110;
}
// The too-short notice's red.
bool IsNoticeRed(Rgb c) {
    return c.r > 180 && c.g < 130 && c.b < 120;
}

struct Box {
    int x0, y0, x1, y1;  // inclusive
    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
    double Cx() const { return (x0 + x1) / 2.0; }
    double Cy() const { return (y0 + y1) / 2.0; }
};

// One tile read from the screen: what it shows and the pixels of its letter.
struct Tile {
    Box box;
    char kind = '?';           // 'F' found, 'h' hinted, '_' hidden, '?' none of those
    std::vector<bool> letter;  // box-sized mask of the letter's pixels
};

// Tiles in the board's area: connected groups of pixels that differ from the background of
// their row (read at the left edge, where the board never reaches).
std::vector<Box> FindTiles(const Picture& p, int top, int bottom) {
    std::vector<char> ink(static_cast<size_t>(p.width) * p.height, 0);
    for (int y = top; y < bottom; ++y) {
        Rgb bg = p.At(1, y);
        for (int x = 0; x < p.width; ++x)
            ink[static_cast<size_t>(y) * p.width + x] = Distance(p.At(x, y), bg) > 60;
    }
    std::vector<Box> boxes;
    std::vector<std::array<int, 2>> stack;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (!ink[static_cast<size_t>(y) * p.width + x]) continue;
            Box b{x, y, x, y};
            ink[static_cast<size_t>(y) * p.width + x] = 0;
            stack.push_back({x, y});
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                b = {std::min(b.x0, cx), std::min(b.y0, cy), std::max(b.x1, cx),
                     std::max(b.y1, cy)};
                for (auto [dx, dy] : {std::array<int, 2>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || nx >= p.width || ny < top || ny >= bottom) continue;
                    char& c = ink[static_cast<size_t>(ny) * p.width + nx];
                    if (!c) continue;
                    c = 0;
                    stack.push_back({nx, ny});
                }
            }
            if (b.Width() >= 20 && b.Height() >= 20) boxes.push_back(b);
        }
    return boxes;
}

Tile ReadTile(const Picture& p, const Box& box) {
    Tile t{box, '?', std::vector<bool>(static_cast<size_t>(box.Width()) * box.Height(), false)};
    // The middle of the tile: clear of the rounded corners and of most of the coin marker.
    int mx = box.Width() / 7, my = box.Height() / 7;
    int n = 0, pack = 0, pale = 0, white = 0, dark = 0;
    for (int y = box.y0 + my; y <= box.y1 - my; ++y)
        for (int x = box.x0 + mx; x <= box.x1 - mx; ++x, ++n) {
            Rgb c = p.At(x, y);
            pack += IsPack(c);
            pale += IsPale(c);
            white += IsWhite(c);
            dark += IsDark(c);
        }
    auto share = [n](int k) { return static_cast<double>(k) / n; };
    bool found = share(pack) > 0.5 && share(white) > 0.03;
    bool hinted = share(pale) > 0.5 && share(dark) > 0.03;
    bool hidden = share(pale) > 0.7 && share(dark) < 0.002 && share(white) < 0.002;
    t.kind = found ? 'F' : hinted ? 'h' : hidden ? '_' : '?';
    for (int y = box.y0 + my; y <= box.y1 - my; ++y)
        for (int x = box.x0 + mx; x <= box.x1 - mx; ++x) {
            Rgb c = p.At(x, y);
            // Nearer the letter's colour than the tile's: the same share of a glyph's soft
            // edge in either colour scheme.
            bool on = found    ? Distance(c, kWhite) < Distance(c, kPackColour)
                      : hinted ? Distance(c, kHintLetter) < Distance(c, kSlot)
                               : false;
            t.letter[static_cast<size_t>(y - box.y0) * box.Width() + (x - box.x0)] = on;
        }
    return t;
}

// How alike two letters look: the best overlap (intersection over union) of their masks with
// the tiles' centres aligned, allowing a pixel or two of rounding.
double Likeness(const Tile& a, const Tile& b) {
    double best = 0;
    int ox = static_cast<int>(std::lround(b.box.Cx() - a.box.Cx() + a.box.x0 - b.box.x0));
    int oy = static_cast<int>(std::lround(b.box.Cy() - a.box.Cy() + a.box.y0 - b.box.y0));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int both = 0, either = 0;
            for (int y = 0; y < a.box.Height(); ++y)
                for (int x = 0; x < a.box.Width(); ++x) {
                    bool ia = a.letter[static_cast<size_t>(y) * a.box.Width() + x];
                    int bx = x + ox + dx, by = y + oy + dy;
                    bool ib = bx >= 0 && by >= 0 && bx < b.box.Width() && by < b.box.Height() &&
                              b.letter[static_cast<size_t>(by) * b.box.Width() + bx];
                    both += ia && ib;
                    either += ia || ib;
                }
            if (either) best = std::max(best, static_cast<double>(both) / either);
        }
    return best;
}

// Groups sorted values that lie within tolerance of the previous one; returns each value's group.
std::vector<int> Cluster(const std::vector<double>& values, double tolerance) {
    std::vector<size_t> order(values.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<int> group(values.size(), 0);
    int g = -1;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || values[order[k]] - values[order[k - 1]] > tolerance) ++g;
        group[order[k]] = g;
    }
    return group;
}

// The board as read from the screen: one string per row of tiles, '.' where a grid has no tile,
// and the tiles by (row, column). A list's columns are the tiles' order within their row.
struct BoardPicture {
    std::vector<std::string> rows;
    std::map<std::pair<int, int>, Tile> tiles;
};

// The board's area is the canvas rectangle y 160..960 (from the top) across the screen.
BoardPicture ReadBoard(const Picture& p, bool list) {
    std::vector<Box> boxes =
        FindTiles(p, static_cast<int>(160 * kToScreen), static_cast<int>(960 * kToScreen));
    BoardPicture out;
    if (boxes.empty()) return out;
    double side = boxes[0].Width();
    std::vector<double> xs, ys;
    for (const Box& b : boxes) {
        xs.push_back(b.Cx());
        ys.push_back(b.Cy());
    }
    std::vector<int> row = Cluster(ys, side / 2), col = Cluster(xs, side / 2);
    int rows = *std::max_element(row.begin(), row.end()) + 1;
    if (list) {
        out.rows.assign(static_cast<size_t>(rows), "");
        std::vector<std::vector<size_t>> byRow(static_cast<size_t>(rows));
        for (size_t i = 0; i < boxes.size(); ++i) byRow[static_cast<size_t>(row[i])].push_back(i);
        for (int r = 0; r < rows; ++r) {
            auto& members = byRow[static_cast<size_t>(r)];
            std::sort(members.begin(), members.end(),
                      [&](size_t a, size_t b) { return xs[a] < xs[b]; });
            for (size_t c = 0; c < members.size(); ++c) {
                Tile t = ReadTile(p, boxes[members[c]]);
                out.rows[static_cast<size_t>(r)] += t.kind;
                out.tiles[{r, static_cast<int>(c)}] = std::move(t);
            }
        }
    } else {
        int cols = *std::max_element(col.begin(), col.end()) + 1;
        out.rows.assign(static_cast<size_t>(rows), std::string(static_cast<size_t>(cols), '.'));
        for (size_t i = 0; i < boxes.size(); ++i) {
            Tile t = ReadTile(p, boxes[i]);
            out.rows[static_cast<size_t>(row[i])][static_cast<size_t>(col[i])] = t.kind;
            out.tiles[{row[i], col[i]}] = std::move(t);
        }
    }
    return out;
}

// Checks a screenshot of the board against the expected picture: one string per row, an upper
// case letter for a found tile, lower case for a hinted one, '_' hidden, '.' no tile.
void ExpectBoard(const fs::path& file, bool list, const std::vector<std::string>& expected) {
    SCOPED_TRACE(file.filename().string());
    std::optional<Picture> picture = Picture::Load(file);
    ASSERT_TRUE(picture) << IMG_GetError();
    ASSERT_EQ(picture->width, kWidth);
    ASSERT_EQ(picture->height, kHeight);
    BoardPicture board = ReadBoard(*picture, list);

    std::vector<std::string> kinds;
    for (const std::string& line : expected) {
        std::string k;
        for (char ch : line)
            k += std::isupper(static_cast<unsigned char>(ch))   ? 'F'
                 : std::islower(static_cast<unsigned char>(ch)) ? 'h'
                                                                : ch;
        kinds.push_back(k);
    }
    ASSERT_EQ(board.rows, kinds);

    // Every shown letter looks like the other tiles of the same letter and unlike the rest (equal
    // letters overlap by 0.98 or more, found or hinted; the closest pair here, o and e, by 0.71).
    std::vector<std::pair<char, const Tile*>> letters;
    for (int r = 0; r < static_cast<int>(expected.size()); ++r)
        for (int c = 0; c < static_cast<int>(expected[r].size()); ++c)
            if (std::isalpha(static_cast<unsigned char>(expected[r][c])))
                letters.push_back(
                    {static_cast<char>(std::tolower(static_cast<unsigned char>(expected[r][c]))),
                     &board.tiles.at({r, c})});
    for (size_t i = 0; i < letters.size(); ++i)
        for (size_t j = i + 1; j < letters.size(); ++j) {
            double likeness = Likeness(*letters[i].second, *letters[j].second);
            if (letters[i].first == letters[j].first)
                EXPECT_GT(likeness, 0.9) << "two '" << letters[i].first << "' tiles differ";
            else
                EXPECT_LT(likeness, 0.8)
                    << "'" << letters[i].first << "' looks like '" << letters[j].first << "'";
        }
}

// ---- runs ------------------------------------------------------------------------------------

TEST(PlayfieldFlow, SpellingAloneSolvesAGridAndAListLevel) {
    fs::path work = MakeTempDir("brenvik-playfield-e2e");
    RunResult r = RunPlayfieldFixture(
        "tick 1.05\n"  // the launch scene
        "play\n"
        "tick 0.35\n"  // the play screen swipes in
        "state\n"
        "spell note\n"
        "spell one\n"
        "tick 0.2\n"
        "spell eon\n"
        "state\n"  // the share step is open
        + FinishShareStep() +
        "state\n"
        "tick 0.6\n"
        "state\n"
        "tap NextLevelButton\n"
        "tick 0.1\n"
        "state\n"
        "spell red\n"
        "spell dare\n"
        "spell dear\n"
        "state\n"
        "spell read\n"
        + FinishShareStep() +
        "tick 0.6\n"
        "state\n",
        work / "data");
    fs::remove_all(work);
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    ASSERT_EQ(s.size(), 7u);

    EXPECT_EQ(s[0]["scene"], "Main_Grid");
    EXPECT_EQ(s[0]["level"]["id"], "g-note");
    EXPECT_EQ(s[0]["level"]["number"], 1);
    EXPECT_EQ(Strings(s[0]["level"]["grid"]), (std::vector<std::string>{"____", "._._", "._._"}));
    EXPECT_EQ(s[0]["coins"], 250);
    EXPECT_EQ(Sorted(s[0]["wheel"]), Sorted("tone"));

    // The complete board opens the share step first; dismissing it completes and pays the
    // level (the coin on the "t" of note and the category's 10); the card follows half a
    // second later.
    EXPECT_EQ(s[1]["share"]["open"], true);
    EXPECT_EQ(s[1]["level"]["completed"], false);
    s.erase(s.begin() + 1);
    EXPECT_EQ(s[1]["share"]["open"], false);
    EXPECT_EQ(s[1]["level"]["completed"], true);
    EXPECT_EQ(s[1]["popups"], Json::array());
    EXPECT_EQ(s[1]["coins"], 261);
    EXPECT_EQ(s[1]["points"], 4);
    EXPECT_EQ(s[2]["popups"], Json::array({"level_complete"}));
    // The card's category coins are still to fly to the counter; its button sets the total.
    EXPECT_EQ(s[2]["coinsShown"], "251");

    EXPECT_EQ(s[3]["popups"], Json::array());
    EXPECT_EQ(s[3]["coinsShown"], "261");
    EXPECT_EQ(s[3]["selected"], "");  // the last word's box has faded
    EXPECT_EQ(s[3]["level"]["id"], "l-dear");
    EXPECT_EQ(s[3]["level"]["type"], "list");
    EXPECT_EQ(s[3]["level"]["number"], 2);
    EXPECT_EQ(s[3]["level"]["found"], Json::array());
    EXPECT_EQ(Sorted(s[3]["wheel"]), Sorted("dear"));

    EXPECT_EQ(Strings(s[4]["level"]["found"]), (std::vector<std::string>{"red", "dare", "dear"}));
    EXPECT_EQ(s[4]["level"]["completed"], false);
    EXPECT_EQ(s[5]["level"]["completed"], true);
    EXPECT_EQ(s[5]["popups"], Json::array({"level_complete"}));
    EXPECT_EQ(s[5]["coins"], 271);
    EXPECT_EQ(r.AllEvents(), Json::parse(R"([["level opened","R1"],["level finished","R1"],
                                              ["level opened","R2"],["level finished","R2"]])"));
}

TEST(PlayfieldFlow, HintsShufflesAndEveryVerdictFromTheStartToTheNextLevel) {
    fs::path shots = MakeTempDir("brenvik-playfield-e2e");
    RunResult r = RunPlayfieldFixture(
        "tick 1.05\n"
        "play\n"
        "tick 0.35\n"
        "state\n"  // 0
        "shuffle\n"
        "spell ton\n"  // refused: the letters are moving
        "tick 0.4\n"
        "state\n"  // 1
        "shuffle\n"
        "tick 0.4\n"
        "state\n"      // 2
        "spell ton\n"  // a bonus word
        "state\n"      // 3
        "spell ton\n"  // again: nothing more
        "tick 0.5\n"
        "spell on\n"  // in the dictionary, but too short
        "tick 0.2\n"
        "state\n"  // 4
        "screenshot " +
            (shots / "short.png").string() +
            "\n"
            "spell oten\n"  // not a word
            "state\n"       // 5
            "tick 2\n"
            "screenshot " +
            (shots / "later.png").string() +
            "\n"
            "hint single\n"
            "state\n"  // 6
            "hint multi\n"
            "state\n"  // 7
            "hint target\n"
            "state\n"  // 8
            "cell 2 3\n"
            "state\n"        // 9
            "hint single\n"  // 25 coins: not enough
            "state\n"        // 10
            "tick 0.3\n"     // the notice zooms in
            "tap OkButton\n"
            "state\n"  // 11
            "spell note\n"
            "spell one\n"
            "tick 0.2\n"
            "spell eon\n"
            + FinishShareStep() +
            "tick 0.6\n"
            "state\n"  // 12
            "tap NextLevelButton\n"
            "tick 0.1\n"
            "state\n",  // 13
        shots / "data");
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.Errors(), std::vector<std::string>{"spell: the wheel is shuffling"});
    auto s = r.States();
    ASSERT_EQ(s.size(), 14u);

    // Shuffles move the letters and keep them.
    std::string wheel0 = s[0]["wheel"], wheel1 = s[1]["wheel"], wheel2 = s[2]["wheel"];
    EXPECT_NE(wheel1, wheel0);
    EXPECT_NE(wheel2, wheel1);
    for (const std::string& w : {wheel0, wheel1, wheel2}) EXPECT_EQ(Sorted(w), Sorted("tone"));
    EXPECT_EQ(s[1]["level"]["found"], Json::array());

    // A bonus word counts once; spelled again it changes nothing.
    EXPECT_EQ(Strings(s[3]["level"]["found"]), std::vector<std::string>{"ton"});
    EXPECT_EQ(s[3]["level"]["extraWords"], 1);
    EXPECT_EQ(s[3]["meanings"], Json::parse(R"([["ton","a large weight"]])"));
    EXPECT_EQ(s[4]["level"]["extraWords"], 1);
    EXPECT_EQ(Strings(s[4]["level"]["found"]), std::vector<std::string>{"ton"});

    // A 2-letter dictionary word is not taken; the notice says why, and goes after 2 s.
    EXPECT_EQ(s[4]["selected"], "on");
    EXPECT_EQ(s[4]["coins"], 250);
    {
        auto shot = Picture::Load(shots / "short.png"), later = Picture::Load(shots / "later.png");
        ASSERT_TRUE(shot && later) << IMG_GetError();
        // The left end of the notice (760 x 130 around screen y 1081, just above the wheel), clear
        // of its text and of the selected-letters box.
        EXPECT_GT(ShareIn(*shot, 190, 1050, 270, 1110, IsNoticeRed), 0.9);
        EXPECT_LT(ShareIn(*later, 190, 1050, 270, 1110, IsNoticeRed), 0.05);
    }

    // A wrong word: nothing recorded.
    EXPECT_EQ(s[5]["selected"], "oten");
    EXPECT_EQ(Strings(s[5]["level"]["found"]), std::vector<std::string>{"ton"});
    EXPECT_EQ(Strings(s[5]["level"]["grid"]), (std::vector<std::string>{"____", "._._", "._._"}));

    // Single hint 50, multi hint 100 (two letters in the fixture), target hint 75 on a chosen cell.
    EXPECT_EQ(s[6]["coins"], 200);
    EXPECT_EQ(Strings(s[6]["level"]["grid"]), (std::vector<std::string>{"___e", "._._", "._._"}));
    EXPECT_EQ(s[7]["coins"], 100);
    EXPECT_EQ(Strings(s[7]["level"]["grid"]), (std::vector<std::string>{"no_e", "._._", "._._"}));
    EXPECT_EQ(s[8]["selectingHint"], true);
    EXPECT_EQ(s[8]["coins"], 100);  // paid when the cell is chosen
    EXPECT_EQ(s[9]["selectingHint"], false);
    EXPECT_EQ(s[9]["coins"], 25);
    EXPECT_EQ(Strings(s[9]["level"]["grid"]), (std::vector<std::string>{"no_e", "._._", "._.n"}));
    EXPECT_EQ(s[9]["events"].back(), Json::parse(R"(["item used","target"])"));

    // Not enough coins: the notice, no charge, no letter; OK closes it.
    EXPECT_EQ(s[10]["popups"], Json::array({"not_enough_coins"}));
    EXPECT_EQ(s[10]["coins"], 25);
    EXPECT_EQ(s[10]["level"]["grid"], s[9]["level"]["grid"]);
    EXPECT_EQ(s[11]["popups"], Json::array());

    // Solved: 25 + the coin cell + 10 for the category + 1 for the bonus word.
    EXPECT_EQ(s[12]["level"]["completed"], true);
    EXPECT_EQ(s[12]["popups"], Json::array({"level_complete"}));
    EXPECT_EQ(s[12]["coins"], 37);
    EXPECT_EQ(s[12]["next"], Json::array({0, 0, 1}));

    EXPECT_EQ(s[13]["popups"], Json::array());
    EXPECT_EQ(s[13]["level"]["id"], "l-dear");
    EXPECT_EQ(s[13]["level"]["number"], 2);
    EXPECT_EQ(s[13]["level"]["extraWords"], 0);
    EXPECT_EQ(s[13]["coins"], 37);
    EXPECT_EQ(s[13]["events"].back(), Json::parse(R"(["level opened","R2"])"));
    fs::remove_all(shots);
}

TEST(PlayfieldFlow, ScreenshotsShowFoundWordsOnTheirTiles) {
    fs::path shots = MakeTempDir("brenvik-playfield-e2e");
    RunResult r = RunPlayfieldFixture(
        "tick 1.05\n"
        "play\n"
        "tick 0.35\n"
        "screenshot " +
            (shots / "grid0.png").string() +
            "\n"
            "hint multi\n"
            "hint target\n"
            "cell 2 3\n"
            "spell one\n"
            "tick 1\n"  // the letters have popped in and the coin has landed
            "state\n"
            "screenshot " +
            (shots / "grid.png").string() +
            "\n"
            "start 0 0 1\n"
            "spell dear\n"
            "spell red\n"
            "hint target\n"
            "cell 3 2\n"  // the "a" of read (the list's rows are the level's words in order)
            "tick 1\n"
            "state\n"
            "screenshot " +
            (shots / "list.png").string() + "\n",
        shots / "data");
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors());
    auto s = r.States();
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(Strings(s[0]["level"]["grid"]), (std::vector<std::string>{"no__", ".n._", ".e.n"}))
        << "the hints picked other cells than this test expects";
    ASSERT_EQ(Strings(s[1]["level"]["words"]),
              (std::vector<std::string>{"red", "dare", "dear", "read"}));
    EXPECT_EQ(Strings(s[1]["level"]["found"]), (std::vector<std::string>{"dear", "red"}));

    ExpectBoard(shots / "grid0.png", false, {"____", "._._", "._._"});
    // "one" found down the second column; the rest hinted or hidden.
    ExpectBoard(shots / "grid.png", false, {"nO__", ".N._", ".E.n"});
    ExpectBoard(shots / "list.png", true, {"RED", "____", "DEAR", "__a_"});
    fs::remove_all(shots);
}

}  // namespace
}  // namespace brenvik::e2e
