#include "app/game_scene.h"

#include <map>

#include "app/core_commands.h"
#include "app/game_screen.h"
#include "app/playfield_commands.h"
#include "app/script_driver.h"
#include "app/theme.h"
#include "playfield/ui_factory.h"
#include "core/game_controller.h"
#include "platform/asset_paths.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/coin_controller.h"
#include "playfield/extra_words.h"
#include "playfield/letter_wheel.h"
#include "playfield/meaning_scroll_script.h"
#include "playfield/selected_letters.h"
#include "playfield/word_board_grid.h"
#include "playfield/word_board_list.h"

namespace brenvik {
namespace {

unsigned& SceneSeed() {
    static unsigned seed = 0;
    return seed;
}

constexpr Color kShade{0.02f, 0.04f, 0.12f, 0.35f};
constexpr Color kBar{0.05f, 0.07f, 0.16f, 0.55f};
constexpr Color kHintButton{0.36f, 0.42f, 0.78f, 1};
constexpr Color kToolButton{0.20f, 0.55f, 0.62f, 1};
constexpr Color kNotice{0.86f, 0.36f, 0.30f, 0.95f};

// A square side button of the game screen with a caption and, optionally, a price tag.
Button& SideButton(GameObject& parent, const std::string& name, const std::string& caption,
                   Vector2 anchor, Vector2 position, Color color, Text** priceLabel = nullptr) {
    Button& b = Ui::MakeButton(parent, name, caption, anchor, position, {136, 136}, color, 36);
    if (priceLabel) {
        GameObject& tag = Ui::MakeRect(b.gameObject(), "Price", {0.5f, 0}, {0, -6}, {110, 46});
        Ui::MakePanel(tag, Theme::kTitle, 23);
        *priceLabel = &Ui::MakeText(tag, "Text", "", 30, Color{0.25f, 0.18f, 0.02f, 1});
    }
    return b;
}

// Keeps the hint buttons' price tags equal to the current prices (the server may change them).
class HintPrices : public Component {
public:
    Text* single = nullptr;
    Text* multi = nullptr;
    Text* target = nullptr;
    void Update() override {
        Set(single, GameController::CoinCostPerHint());
        Set(multi, GameController::CoinCostPerMultiHint());
        Set(target, GameController::CoinCostPerTargetHint());
    }

private:
    static void Set(Text* label, int price) {
        if (!label) return;
        std::string text = std::to_string(price);
        if (label->text != text) label->text = text;
    }
};

}  // namespace

void SetGameSceneSeed(unsigned seed) { SceneSeed() = seed; }

void BuildGameScene(Scene& scene) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.transform().StretchToParent();

    // Background picture of the category being played, shaded for contrast.
    GameObject& bg = scene.CreateObject("Background", &canvas);
    bg.transform().StretchToParent();
    auto& bgImage = bg.AddComponent<Image>();
    bgImage.color = Theme::kBackgroundBottom;
    bgImage.raycastTarget = false;
    GameObject& shade = scene.CreateObject("Shade", &canvas);
    shade.transform().StretchToParent();
    auto& shadeImage = shade.AddComponent<Image>();
    shadeImage.color = kShade;
    shadeImage.raycastTarget = false;

    GameObject& gameArea = scene.CreateObject("Game", &canvas);
    gameArea.transform().StretchToParent();
    // Drawn after the board and the buttons: coins fly over them; popups cover everything.
    GameObject& flightLayer = scene.CreateObject("FlightLayer", &canvas);
    flightLayer.transform().StretchToParent();
    GameObject& panelLayer = scene.CreateObject("Panels", &canvas);
    panelLayer.transform().StretchToParent();
    GameObject& popupLayer = scene.CreateObject("Popups", &canvas);
    popupLayer.transform().StretchToParent();

    // Top bar: help (share) button, level caption, coins.
    GameObject& topBar = Ui::MakeRect(gameArea, "TopBar", {0.5f, 1}, {0, -75}, {0, 150});
    topBar.transform().anchorMin = {0, 1};
    topBar.transform().anchorMax = {1, 1};
    Ui::MakePanel(topBar, kBar, 0).raycastTarget = false;
    GameObject& captionBox = Ui::MakeRect(topBar, "LevelCaption", {0.5f, 0.5f}, {-40, 0}, {560, 110});
    Text& caption = Ui::MakeText(captionBox, "Text", "", 46, Theme::kText);
    caption.resizeTextForBestFit = true;
    caption.resizeTextMinSize = 24;
    caption.resizeTextMaxSize = 46;
    Button& help = Ui::MakeButton(topBar, "HelpButton", "Share", {0, 0.5f}, {105, 0}, {170, 100},
                                  kToolButton, 36);
    auto& coins = CoinController::Create(topBar, flightLayer);
    coins.transform().SetAnchor({1, 0.5f});
    coins.transform().anchoredPosition = {-175, 0};

    // The board in the upper part.
    GameObject& boardArea = Ui::MakeRect(gameArea, "BoardArea", {0.5f, 1}, {0, -560}, {1000, 800});
    auto& grid = WordBoardGrid::Create(boardArea);
    auto& list = WordBoardList::Create(boardArea);

    // The letters being spelled, and the notice for a word that is too short.
    GameObject& selectedArea = Ui::MakeRect(gameArea, "SelectedArea", {0.5f, 1}, {0, -1030}, {900, 130});
    auto& selected = SelectedLetters::Create(selectedArea);
    GameObject& tooShort = Ui::MakeRect(gameArea, "ExtraWordSizeImg", {0.5f, 1}, {0, -1030}, {760, 130});
    Ui::MakePanel(tooShort, kNotice, 65).raycastTarget = false;
    Ui::MakeText(tooShort, "Text", "Bonus words need 3 letters", 42, Color::White());
    tooShort.SetActive(false);

    // The wheel in the lower part, its buttons beside it.
    GameObject& wheelArea = Ui::MakeRect(gameArea, "WheelArea", {0.5f, 0}, {0, 410}, {520, 520});
    auto& wheel = LetterWheel::Create(wheelArea);
    if (SceneSeed()) wheel.SetRandomSeed(SceneSeed());

    Button& shuffle = SideButton(gameArea, "ShuffleButton", "Mix", {0, 0}, {88, 640}, kToolButton);
    Button& meaning = SideButton(gameArea, "MeaningButton", "Words", {0, 0}, {88, 470}, kToolButton);
    Text *singlePrice = nullptr, *multiPrice = nullptr, *targetPrice = nullptr;
    Button& hint = SideButton(gameArea, "HintButton", "Hint", {1, 0}, {-88, 700}, kHintButton, &singlePrice);
    Button& multiHint = SideButton(gameArea, "MultiHintButton", "Hint+", {1, 0}, {-88, 520}, kHintButton,
                                   &multiPrice);
    Button& targetHint = SideButton(gameArea, "TargetHintButton", "Aim", {1, 0}, {-88, 340}, kHintButton,
                                    &targetPrice);
    auto& prices = gameArea.AddComponent<HintPrices>();
    prices.single = singlePrice;
    prices.multi = multiPrice;
    prices.target = targetPrice;

    GameObject& extraArea = Ui::MakeRect(gameArea, "ExtraWordsArea", {0, 0}, {100, 150}, {150, 150});
    auto& extra = ExtraWords::Create(extraArea);

    auto& meaningPanel = meaningScrollScript::Create(panelLayer);

    auto& screen = canvas.AddComponent<GameScreen>();
    screen.levelCaption = &caption;
    screen.background = &bgImage;
    screen.targetHintButton = &targetHint;
    screen.popupLayer = &popupLayer;
    wheel.soundPlayer = &screen;

    GameController& gc = AddGameCoreInactive(scene, AssetPaths::Roots(), SceneSeed());
    gc.wordBoardGrid = &grid;
    gc.wordBoardList = &list;
    gc.letterWheel = &wheel;
    gc.selectedLetters = &selected;
    gc.extraWords = &extra;
    gc.coinCounter = &coins;
    gc.soundPlayer = &screen;
    gc.popupManager = &screen;
    gc.uiController = &screen;
    gc.MeaningButton = &meaning.gameObject();
    gc.HelpButton = &help.gameObject();
    gc.MeaningScrollPanel = meaningPanel.scrollPanel;
    gc.ExtraWordSizeImg = &tooShort;

    // Events, subscribed before the first level start (cells copy the board's listeners).
    wheel.OnWordSelected.AddListener([&gc](const std::string& w) { gc.OnWordSelected(w); });
    wheel.OnSelectedLettersUpdated.AddListener([&gc](const std::string& s) { gc.OnSelectedLettersUpdated(s); });
    for (WordBoard* board : {static_cast<WordBoard*>(&grid), static_cast<WordBoard*>(&list)})
        board->OnWordBoardCellClicked.AddListener([&gc](int r, int c) { gc.OnWordGridCellClicked(r, c); });
    shuffle.onClick.AddListener([&wheel] { wheel.Scramble(); });
    hint.onClick.AddListener([&gc] { gc.ShowHint(); });
    multiHint.onClick.AddListener([&gc] { gc.ShowMultiHint(); });
    targetHint.onClick.AddListener([&gc] { gc.TogglePlayerSelectingHint(); });
    meaning.onClick.AddListener([&gc, &meaningPanel] {
        meaningPanel.showScrollPanel();
        gc.showMeaningPanel();
    });
    help.onClick.AddListener([&gc] {
        if (gc.CurrentActiveLevel) gc.showSharePopup(gc.CurrentActiveLevel, true);
    });

    gc.gameObject().SetActive(true);  // runs the controller's creation sequence

    // Until the menus exist the game opens straight into the next level to play.
    if (gc.GetLevelData(gc.NextPackIndex, gc.NextCategoryIndex, gc.NextLevelIndex))
        gc.StartLevel(gc.NextPackIndex, gc.NextCategoryIndex, gc.NextLevelIndex);
    else if (gc.GetLevelData(0, 0, 0))
        gc.StartLevel(0, 0, 0);
}

void RegisterGameSceneCommands(ScriptDriver& driver) {
    RegisterCoreCommands(driver);
    RegisterPlayfieldCommands(driver);
    // The hint commands press the game screen's buttons, as a player would.
    driver.AddCommand("hint", [&driver](const ScriptDriver::Args& a) -> std::optional<std::string> {
        static const std::map<std::string, std::string> buttons = {
            {"single", "HintButton"}, {"multi", "MultiHintButton"}, {"target", "TargetHintButton"}};
        if (a.size() != 1 || !buttons.count(a[0])) return "usage: hint single|multi|target";
        return driver.TapButton(buttons.at(a[0]));
    });
    driver.AddStateWriter([](Json& state) {
        if (CoinController* counter = CoinController::Instance(); counter && counter->coinsText)
            state["coinsShown"] = counter->coinsText->text;  // what the top bar's counter says
        if (auto* screen = Scene::Current() ? Scene::Current()->FindObjectOfType<GameScreen>() : nullptr)
            state["popups"] = screen->OpenPopups();
        if (auto* panel = Scene::Current() ? Scene::Current()->FindObjectOfType<meaningScrollScript>(true) : nullptr)
            state["meaningPanel"] = panel->scrollPanel && panel->scrollPanel->activeSelf() ? panel->RowTexts()
                                                                                          : std::vector<std::string>{};
    });
}

}  // namespace brenvik
