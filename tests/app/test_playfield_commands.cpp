// The play field's driver commands on a small scene: spell through the wheel's real input
// path, shuffle, a real tap on a board cell, and the wheel/selected state keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/playfield_commands.h"
#include "app/script_driver.h"
#include "platform/button.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "playfield/letter_wheel.h"
#include "playfield/playfield_harness.h"
#include "playfield/selected_letters.h"
#include "playfield/word_board_grid.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

struct PlayfieldCommands : ::testing::Test {
    // "eel" runs along row 0 and "le" goes down from its last letter at column 2. That leaves row
    // 1 with a single cell, at column 2, and the wheel with two e's, an l and a t.
    std::unique_ptr<TestLevel> level =
        TestLevel::Grid(2, 3, {{"eel", false, 0, 0}, {"le", true, 0, 2}}, "leet");
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScriptDriver> driver;
    LetterWheel* wheel = nullptr;
    WordBoardGrid* grid = nullptr;
    std::vector<std::string> words;
    std::vector<std::pair<int, int>> taps;
    std::ostringstream out;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        EngineOptions options;
        options.headless = true;
        options.width = 540;  // half the reference: screen pixels differ from canvas units
        options.height = 960;
        engine = std::make_unique<Engine>(options);
        std::string error;
        ASSERT_TRUE(engine->Init(&error)) << error;
        engine->RegisterScene("test", [this](Scene& scene) {
            GameObject& canvas = scene.CreateObject("Canvas");
            canvas.transform().StretchToParent();
            GameObject& boardArea = scene.CreateObject("BoardArea", &canvas);
            boardArea.transform().SetAnchor({0.5f, 1});
            boardArea.transform().anchoredPosition = {0, -500};
            boardArea.transform().sizeDelta = {1000, 600};
            grid = &WordBoardGrid::Create(boardArea);
            grid->OnWordBoardCellClicked.AddListener([this](int r, int c) {
                taps.push_back({r, c});
            });
            SelectedLetters::Create(canvas).transform().anchoredPosition = {0, -150};
            GameObject& wheelArea = scene.CreateObject("WheelArea", &canvas);
            wheelArea.transform().SetAnchor({0.5f, 0});
            wheelArea.transform().anchoredPosition = {0, 500};
            wheel = &LetterWheel::Create(wheelArea);
            wheel->SetRandomSeed(3);
            wheel->OnWordSelected.AddListener([this](const std::string& w) { words.push_back(w); });
            auto* box = scene.FindObjectOfType<SelectedLetters>();
            wheel->OnSelectedLettersUpdated.AddListener(
                [box](const std::string& s) { box->SetSelectedLetters(s, Color::White()); });
        });
        ASSERT_TRUE(engine->LoadScene("test"));
        engine->StepFixed();
        grid->Setup(level->active);
        wheel->Setup(level->active);
        driver = std::make_unique<ScriptDriver>(*engine);
        RegisterPlayfieldCommands(*driver);
    }
    bool Run(const std::string& line) { return driver->Execute(line, out); }
    // A 160-unit button on the canvas, centred 120 units from its lower-left corner.
    Button& AddButton(const std::string& name) {
        GameObject& obj = engine->scene()->CreateObject(name, engine->scene()->Find("Canvas"));
        obj.transform().SetAnchor({0, 0});
        obj.transform().anchoredPosition = {120, 120};
        obj.transform().sizeDelta = {160, 160};
        obj.AddComponent<Image>();
        return obj.AddComponent<Button>();
    }
};

TEST_F(PlayfieldCommands, SpellPressesMovesAndReleasesOverTheWheelLetters) {
    EXPECT_TRUE(Run("spell eel")) << out.str();  // two different e's, in letter order
    // Capitals are accepted, but the word is reported in lower case.
    EXPECT_TRUE(Run("spell TEE")) << out.str();
    EXPECT_EQ(words, (std::vector<std::string>{"eel", "tee"}));
    Json state = driver->State();
    EXPECT_EQ(state["selected"], "tee");
    EXPECT_EQ(state["wheel"], wheel->LettersInPlaceOrder());
    // The order on the wheel is not fixed by the level, so only the sorted letters are compared
    // with a constant.
    std::string sorted = state["wheel"];
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "eelt");

    // Letters that are not (or no longer) free on the wheel send no input at all.
    EXPECT_FALSE(Run("spell let1"));
    // Needs three e's where the wheel has two, so the third finds no free tile.
    EXPECT_FALSE(Run("spell eeel"));
    EXPECT_EQ(words.size(), 2u);
    EXPECT_EQ(wheel->state, LetterWheel::State::Idle);
    EXPECT_NE(out.str().find("no free letter 'e'"), std::string::npos);
}

TEST_F(PlayfieldCommands, ShuffleMovesTheLettersAndSpellWaitsForItToEnd) {
    Vector2 first = wheel->letterUIs[0]->transform().anchoredPosition;
    ASSERT_TRUE(Run("shuffle"));
    EXPECT_TRUE(wheel->isAnimatingLetters);
    EXPECT_FALSE(Run("spell eel"));
    // Long enough for the letter animation to end; until then spell refuses.
    ASSERT_TRUE(Run("tick 0.4"));
    EXPECT_FALSE(wheel->isAnimatingLetters);
    // Compares the same tile before and after, so it fails if the shuffle ends where it began.
    EXPECT_GE(Vector2::Distance(first, wheel->letterUIs[0]->transform().anchoredPosition), 1);
    EXPECT_TRUE(Run("spell eel")) << out.str();
    EXPECT_EQ(words, std::vector<std::string>{"eel"});
}

TEST_F(PlayfieldCommands, CellIsARealTapOnTheBoardCell) {
    ASSERT_TRUE(Run("tick 0.1"));
    EXPECT_TRUE(Run("cell 1 2")) << out.str();
    EXPECT_TRUE(Run("cell 0 0")) << out.str();
    EXPECT_EQ(taps, (std::vector<std::pair<int, int>>{{1, 2}, {0, 0}}));
    EXPECT_FALSE(Run("cell 1 0"));  // no word passes there
    EXPECT_FALSE(Run("cell 0"));
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(PlayfieldCommands, SpellSendsNothingOnAPathTheWheelWouldSpellWrong) {
    // Pick distance wider than the letters' spacing: the press on 'e' would take its neighbours.
    wheel->selectThreshold = 2000;
    EXPECT_FALSE(Run("spell eel"));
    EXPECT_NE(out.str().find("would also pick"), std::string::npos) << out.str();
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(wheel->state, LetterWheel::State::Idle);
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
}

TEST_F(PlayfieldCommands, SpellCancelsASelectionThatGoesWrongInsteadOfReleasingIt) {
    // Once 'l' is picked, the planned 'e' and the 't' trade places under the finger's path.
    bool swapped = false;
    // Trace for "le": the press picks l, this listener swaps the two tiles, and the finger goes on
    // to where e stood and picks t. The selection becomes "lt", which the command must notice
    // before it releases.
    wheel->OnSelectedLettersUpdated.AddListener([&](const std::string& s) {
        // The swap happens once only, otherwise the second "spell le" would go wrong in the same
        // way.
        if (swapped || s != "l") return;
        swapped = true;
        LetterUI* e = nullptr;
        LetterUI* t = nullptr;
        for (LetterUI* l : wheel->letterUIs) {
            // Takes the first e in wheel order, the one the command plans to use; moving the other
            // e would leave the path intact.
            if (l->Letter() == "e" && !e) e = l;
            if (l->Letter() == "t") t = l;
        }
        std::swap(e->transform().anchoredPosition, t->transform().anchoredPosition);
    });
    EXPECT_FALSE(Run("spell le"));
    // The quotes are looked for with backslashes because the message is printed in escaped form.
    EXPECT_NE(out.str().find("selected \\\"lt\\\""), std::string::npos) << out.str();
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(wheel->state, LetterWheel::State::Idle);
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    EXPECT_TRUE(Run("spell le")) << out.str();  // nothing is left stuck
    EXPECT_EQ(words, std::vector<std::string>{"le"});
}

TEST_F(PlayfieldCommands, ShuffleTapsTheShuffleButtonWhenThereIsOne) {
    Button& button = AddButton("ShuffleButton");
    int clicks = 0;
    button.onClick.AddListener([&] {
        ++clicks;
        wheel->Scramble();
    });
    ASSERT_TRUE(Run("shuffle")) << out.str();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(wheel->isAnimatingLetters);
    ASSERT_TRUE(Run("tick 0.4"));

    // A button that cannot be pressed is an error, not a reason to shuffle some other way.
    button.interactable = false;
    EXPECT_FALSE(Run("shuffle"));
    EXPECT_NE(out.str().find("not interactable"), std::string::npos) << out.str();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(wheel->isAnimatingLetters);
}

TEST_F(PlayfieldCommands, WhereGivesThePixelATapPressesAndPressingItThereClicks) {
    Button& button = AddButton("HelpButton");
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    engine->StepFixed();
    out.str("");
    ASSERT_TRUE(Run("where HelpButton")) << out.str();
    const Json at = JsonReader::Parse(out.str()).value_or(Json());
    // At half the reference size: the centre (120, 120) of the canvas is (60, 960 - 60).
    EXPECT_EQ(at["where"], "HelpButton");
    EXPECT_NEAR(at["x"].get<double>(), 60, 0.5);
    EXPECT_NEAR(at["y"].get<double>(), 900, 0.5);
    ASSERT_TRUE(Run("down 60 900"));
    ASSERT_TRUE(Run("up 60 900"));
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    out.str("");
    EXPECT_FALSE(Run("where HelpButton"));
    EXPECT_NE(out.str().find("not interactable"), std::string::npos) << out.str();
}

}  // namespace
