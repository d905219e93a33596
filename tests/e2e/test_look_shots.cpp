// The look of a shipped level at the phone sizes and a landscape window, kept as pictures in
// build/test-artefacts/look/WxH/ for a person to look at: the level in play, the targeted
// hint's mode, an invalid word, the solved board's wave, the finished category's card and the
// settings. Each picture is checked where the driver's layout says its key part is.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>

#include "e2e/driver_helpers.h"
#include "e2e/picture.h"

namespace brenvik::e2e {
namespace {
namespace fs = std::filesystem;

// The last level of pack 7's first category: 7 letters on a 7x8 grid, so finishing it
// finishes the category.
constexpr int kPack = 7, kCategory = 0, kLevel = 19;
constexpr const char* kInvalid = "cotle";  // its letters, and no word

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

Box BoxOf(const Json& rect) { return {rect[0].get<int>(), rect[1].get<int>(), rect[2].get<int>(), rect[3].get<int>()}; }

// The share of the box's pixels (every fourth, both ways) within tolerance of colour.
double Share(const Picture& p, Box b, Rgb colour, int tolerance = 45) {
    int near = 0, all = 0;
    for (int y = std::max(0, b.y); y < std::min(p.height, b.y + b.h); y += 4)
        for (int x = std::max(0, b.x); x < std::min(p.width, b.x + b.w); x += 4, ++all)
            if (Distance(p.At(x, y), colour) <= tolerance) ++near;
    return all ? static_cast<double>(near) / all : 0;
}

// A drawn frame has many colours; a blank or failed one has a few.
size_t Colours(const Picture& p) {
    std::set<int> seen;
    for (int y = 0; y < p.height; y += 7)
        for (int x = 0; x < p.width; x += 7) {
            Rgb c = p.At(x, y);
            seen.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
        }
    return seen.size();
}

std::vector<std::string> LevelWords(int pack = kPack, int category = kCategory, int index = kLevel,
                                     const fs::path& catalogueRoot = BRENVIK_ASSETS,
                                     const fs::path& levelRoot = BRENVIK_ASSETS) {
    Json catalogue = Json::parse(std::ifstream(catalogueRoot / "catalogue.json"));
    const std::string file = catalogue["packs"][pack]["categories"][category]["levelFiles"][index];
    Json level = Json::parse(std::ifstream(levelRoot / file));
    std::vector<std::string> words;
    for (const Json& w : level["words"]) words.push_back(w["word"]);
    return words;
}

// Script lines that spell every word of a level.
std::string Solve(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += "select " + w + "\n";
    return out;
}

// The box of a popup's card: where its colour is, sampled every third pixel.
Box CardBox(const Picture& p, Rgb card) {
    int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; y += 3)
        for (int x = 0; x < p.width; x += 3)
            if (Distance(p.At(x, y), card) <= 12) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? Box{} : Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The tallest run of the card's rows that hold nothing but its colour across its inner width
// (the rounded corners left out): an empty band a card should not have.
int TallestEmptyBand(const Picture& p, Box card, Rgb colour) {
    int tallest = 0, run = 0;
    for (int y = card.y; y < card.y + card.h; ++y) {
        bool empty = true;
        for (int x = card.x + card.w / 16; x < card.x + card.w - card.w / 16 && empty; x += 3)
            empty = Distance(p.At(x, y), colour) <= 12;
        run = empty ? run + 1 : 0;
        tallest = std::max(tallest, run);
    }
    return tallest;
}

// At one size: where its pictures go, and the script lines that take one and print the state.
class LookShots : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    std::string size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
    fs::path file(const std::string& name) const {
        const fs::path dir = fs::path(BRENVIK_EXE).parent_path() / "test-artefacts" / "look" / size();
        fs::create_directories(dir);
        return dir / (name + ".png");
    }
    std::string shot(const std::string& name) const { return "screenshot " + file(name).string() + "\nstate\n"; }
};

TEST_P(LookShots, TheLevelItsHintsVerdictsCelebrationAndSettingsAreDrawnWhereTheLayoutSays) {
    const auto [width, height] = GetParam();
    const std::string size = this->size();
    auto file = [this](const std::string& name) { return this->file(name); };
    auto shot = [this](const std::string& name) { return this->shot(name); };

    const std::vector<std::string> words = LevelWords();
    ASSERT_FALSE(words.empty());
    std::string solve;
    for (const std::string& w : words) solve += "select " + w + "\n";

    ScopedTempDir data("brenvik-look-shots");
    fs::create_directories(data / "data");
    std::ofstream(data / "data" / "settings.json") << R"({"tutorialSeen": "1"})";
    const std::string script =
        "tick 1.05\nstart " + std::to_string(kPack) + " " + std::to_string(kCategory) + " " +
        std::to_string(kLevel) + "\ntick 0.6\n" + shot("play") +     // 0
        "hint target\ntick 0.3\n" + shot("target_hint") +            // 1
        "key escape\nspell " + kInvalid + "\ntick 0.12\n" + shot("invalid") +  // 2
        "tick 1\n" + solve + "tick 0.45\n" + shot("celebration") +   // 3: the wave
        FinishShareStep() + "tick 1\n" + shot("category_complete") +  // 4: the card, confetti
        "tick 4\ntap CloseButton\ntick 2\npopup settings\ntick 0.4\n" + shot("settings");  // 5
    RunResult r = RunScript(script, {"--data-dir", data.string(), "--assets", BRENVIK_ASSETS, "--assets",
                                     (fs::path(BRENVIK_EXE).parent_path() / "assets").string(), "--size", size,
                                     "--seed", "3", "--frame-budget", "3000"});
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors()) << r.errors;
    const auto s = r.States();
    ASSERT_EQ(s.size(), 6u);

    std::map<std::string, Picture> pictures;
    for (const char* name : {"play", "target_hint", "invalid", "celebration", "category_complete", "settings"}) {
        std::optional<Picture> p = Picture::Load(file(name));
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->width, width) << name;
        EXPECT_EQ(p->height, height) << name;
        EXPECT_GT(Colours(*p), 12u) << name << " looks blank";
        pictures.emplace(name, std::move(*p));
    }

    const Rgb hiddenTile{247, 248, 250}, wheelDisc{244, 246, 248}, choosable{255, 205, 98}, found{95, 200, 216},
        wrong{219, 56, 61}, ribbon{255, 199, 66}, card{250, 247, 240};
    const Box board = BoxOf(s[0]["layout"]["board"]), wheel = BoxOf(s[0]["layout"]["wheel"]);
    // The board inside the screen, above the wheel; both drawn where they are said to be.
    EXPECT_GE(board.x, 0);
    EXPECT_LE(board.x + board.w, width);
    EXPECT_LE(board.y + board.h, wheel.y);
    EXPECT_GT(Share(pictures.at("play"), board, hiddenTile), 0.12) << "the hidden tiles";
    EXPECT_GT(Share(pictures.at("play"), {wheel.x + wheel.w / 4, wheel.y + wheel.h / 4, wheel.w / 2, wheel.h / 2},
                    wheelDisc, 30), 0.6)
        << "the wheel's disc";

    // Targeted hint: the prompt, and the tiles that may be chosen, pulsing in their colour.
    EXPECT_EQ(s[1]["targetHint"]["prompt"], true);
    EXPECT_GT(s[1]["targetHint"]["pulsing"].get<int>(), 0);
    EXPECT_GT(Share(pictures.at("target_hint"), board, choosable), 0.12);
    EXPECT_LT(Share(pictures.at("play"), board, choosable), 0.02);

    // Invalid: the word's box in red between the board and the wheel.
    EXPECT_EQ(s[2]["level"]["found"], Json::array());
    const Box between{wheel.x, board.y + board.h, wheel.w, wheel.y - board.y - board.h + wheel.h / 8};
    EXPECT_GT(Share(pictures.at("invalid"), between, wrong), 0.03);
    EXPECT_LT(Share(pictures.at("play"), between, wrong), 0.005);

    // The solved board waving, no card over it yet.
    EXPECT_EQ(s[3]["celebration"]["waving"], true);
    EXPECT_EQ(s[3]["popups"], Json::array());
    EXPECT_GT(Share(pictures.at("celebration"), board, found), 0.12) << "the found tiles in the pack's colour";
    EXPECT_LT(Share(pictures.at("play"), board, found), 0.02);

    // The category finished: its ribbon over the level-complete card, confetti in the air.
    EXPECT_EQ(s[4]["popups"], Json::array({"level_complete"}));
    EXPECT_EQ(s[4]["celebration"]["ribbon"], "CATEGORY COMPLETE");
    EXPECT_GT(s[4]["celebration"]["confetti"].get<int>(), 0);
    ASSERT_TRUE(s[4]["layout"].contains("ribbon"));
    const Box band = BoxOf(s[4]["layout"]["ribbon"]);
    EXPECT_GE(band.y, 0);
    EXPECT_LE(band.x + band.w, width);
    EXPECT_GT(Share(pictures.at("category_complete"), band, ribbon), 0.3);

    // Settings: its card in the middle of the screen.
    EXPECT_EQ(s[5]["popups"], Json::array({"settings"}));
    EXPECT_GT(Share(pictures.at("settings"), {width / 2 - 40, height / 2 - 40, 80, 80}, card, 20), 0.5);
}

// Every screen and popup at each size, kept for a person to look at, and on every card no band
// of nothing much taller than the space between its lines; home after the last level keeps no
// gap where the play button was.
TEST_P(LookShots, EveryScreenAndPopupIsDrawnAndCardsHaveNoEmptyBands) {
    const auto [width, height] = GetParam();
    const std::string size = this->size();
    auto file = [this](const std::string& name) { return this->file(name); };
    auto shot = [this](const std::string& name) { return this->shot(name); };
    const std::string first = Solve(LevelWords(0, 0, 0));

    std::string script = "tick 1.05\n" + shot("main") + "tap PacksButton\ntick 0.6\n" + shot("pack") +
                         "tap Category_0_0\ntick 0.6\n" + shot("level") + "key back\ntick 0.5\nkey back\ntick 0.5\n" +
                         "tap SpecialPacksButton\ntick 0.6\n" + shot("specialpacks") + "key back\ntick 0.5\n";
    const std::vector<std::pair<std::string, std::string>> popups = {
        {"settings", ""},         {"not_enough_coins", ""},       {"DailyRewardPopup", " 20 100 120"},
        {"oneTimeRewPopup", " 50 120 170"}, {"reward_ad_granted", " 10 170 180"}, {"dailyAndSpecialComplet", ""},
        {"consent", ""},          {"signed_in", ""},              {"sign_in_not_synced", ""}};
    for (const auto& [id, args] : popups)
        // Named apart from the other test's pictures, which runs beside this one.
        script += "popup " + id + args + "\ntick 0.5\n" + shot("popup_" + id) + "key back\ntick 0.5\n";
    // A first play of level 1 (no extra words), then a replay of it.
    script += "start 0 0 0\ntick 0.6\n" + shot("game") + first + "tick 2.5\n" + shot("share_step") +
              "tap DismissBtn\ntick 2.5\n" + shot("level_complete") + "tap CloseButton\ntick 1\n" +
              "start 0 0 0\ntick 0.6\n" + first + "tick 2.5\ntap DismissBtn\ntick 2.5\n" +
              shot("level_complete_replay") + "tap CloseButton\ntick 1\n";

    ScopedTempDir data("brenvik-look-all");
    fs::create_directories(data / "data");
    std::ofstream(data / "data" / "settings.json") << R"({"tutorialSeen": "1"})";
    const std::vector<std::string> args = {"--data-dir", data.string(), "--assets", BRENVIK_ASSETS, "--assets",
                                           (fs::path(BRENVIK_EXE).parent_path() / "assets").string(), "--size", size,
                                           "--seed", "3", "--frame-budget", "4000"};
    RunResult r = RunScript(script, args);
    ASSERT_EQ(r.exitStatus, 0) << ::testing::PrintToString(r.Errors()) << r.errors;
    const auto states = r.States();

    const Rgb card{250, 247, 240};
    std::vector<std::string> cards = {"share_step", "level_complete", "level_complete_replay"};
    for (const auto& [id, args] : popups) cards.push_back("popup_" + id);
    for (const std::string& name : cards) {
        std::optional<Picture> p = Picture::Load(file(name));
        ASSERT_TRUE(p) << name;
        const Box box = CardBox(*p, card);
        ASSERT_GT(box.h, height / 5) << name << ": no card found";
        const int band = TallestEmptyBand(*p, box, card);
        // A margin or the space between two lines, not a row left empty: under a sixth of the
        // card's width (about 130 px on an 820 px card).
        EXPECT_LT(band, box.w * 16 / 100) << name << ": an empty band of " << band << " px on a card " << box.w
                                          << " px wide";
    }

    // Home after the last level, on the small catalogue: the menu closes up over the play
    // button's place.
    const fs::path fixtures(BRENVIK_FIXTURES);
    std::string done = "tick 1.05\n";
    const std::vector<std::array<int, 3>> levels = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    for (auto [p, c, l] : levels)
        done += "start " + std::to_string(p) + " " + std::to_string(c) + " " + std::to_string(l) + "\ntick 0.6\n" +
                Solve(LevelWords(p, c, l, fixtures / "shell_small", fixtures / "core_small")) +
                "tick 2.5\ntap DismissBtn\ntick 2.5\ntap CloseButton\ntick 1\n";
    done += shot("main_all_done");  // the last level's card closes to home
    ScopedTempDir doneData("brenvik-look-done");
    RunResult d = RunScript(done, {"--data-dir", doneData.string(), "--assets", (fixtures / "shell_small").string(),
                                   "--assets", (fixtures / "core_small").string(), "--size", size, "--frame-budget", "4000"});
    ASSERT_EQ(d.exitStatus, 0) << ::testing::PrintToString(d.Errors()) << d.errors;
    const Json home = d.States().back();
    ASSERT_EQ(home["screen"], "main");
    EXPECT_EQ(home["playCaption"], nullptr) << "every level is done";
    ASSERT_TRUE(states.front()["layout"]["buttons"].contains("PlayButton"));
    const Json play = states.front()["layout"]["buttons"]["PlayButton"], packs = home["layout"]["buttons"]["PacksButton"];
    EXPECT_NEAR(packs[1].get<int>(), play[1].get<int>(), 2) << "ALL LEVELS takes the play button's place";
}

INSTANTIATE_TEST_SUITE_P(Sizes, LookShots,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{720, 1280},
                                           std::pair{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace brenvik::e2e
