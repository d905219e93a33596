#include "app/game_scene.h"

#include <functional>
#include <map>

#include "app/ads_setup.h"
#include "app/core_commands.h"
#include "app/game_accessibility.h"
#include "app/level_celebration.h"
#include "app/online_commands.h"
#include "online/online_services.h"
#include "app/look_commands.h"
#include "app/shell_commands.h"
#include "app/playfield_commands.h"
#include "app/script_driver.h"
#include "app/share_sound_setup.h"
#include "shell/sound_manager.h"
#include "playfield/ui_factory.h"
#include "core/game_controller.h"
#include "core/hint_choice.h"
#include "platform/asset_paths.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/coin_controller.h"
#include "playfield/save_failure_notice.h"
#include "playfield/accessibility.h"
#include "playfield/extra_words.h"
#include "playfield/keyboard_play.h"
#include "playfield/letter_wheel.h"
#include "playfield/meaning_scroll_script.h"
#include "playfield/play_buttons.h"
#include "playfield/play_screen_layout.h"
#include "playfield/selected_letters.h"
#include "playfield/target_hint_prompt.h"
#include "playfield/theme.h"
#include "playfield/wheel_tutorial.h"
#include "platform/settings_store.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_utilities.h"
#include "playfield/word_board_grid.h"
#include "playfield/word_board_list.h"
#include "shell/popup_manager.h"
#include "shell/screen.h"
#include "shell/screen_manager.h"
#include "shell/shell_scene.h"
#include "shell/ui_controller.h"

namespace brenvik {
namespace {

// Keeps the seed between SetGameSceneSeed and the building of the scene, which may happen later
// and more than once. 0 means that none was chosen.
unsigned& SceneSeed() {
    static unsigned seed = 0;
    return seed;
}

// A hint button whose look follows the coins and what is left to reveal.
IconButton HintButton(GameObject& parent, const std::string& name, VectorIcon::Kind kind,
                      std::function<int()> price, std::function<bool(const AvailableHints&)> reveals,
                      bool targeted = false) {
    IconButton parts = MakeIconButton(parent, name, kind, kTheme.button.accent, true);
    auto& look = parts.button->gameObject().AddComponent<HintButtonLook>();
    look.parts = parts;
    look.idle = kTheme.button.accent;
    look.affordable = [price] {
        GameController* gc = GameController::Instance();
        return gc && gc->Coins() >= price();
    };
    look.canReveal = [reveals] {
        GameController* gc = GameController::Instance();
        if (!gc || !gc->CurrentActiveLevel()) return false;
        ActiveLevel& level = *gc->CurrentActiveLevel();
        return reveals(HintsThatCanReveal(*level.levelData, *level.levelSaveData));
    };
    if (targeted)
        look.isActive = [] {
            GameController* gc = GameController::Instance();
            return gc && gc->PlayerSelectingHint();
        };
    return parts;
}

// The panels of the game screen, each made by one builder below and handed on by reference.
struct BoardArea {
    GameObject& area;
    WordBoardGrid& grid;
    WordBoardList& list;
    // The board the current level is played on, if a level is loaded.
    WordBoard* Current(const GameController& gc) const {
        if (!gc.CurrentActiveLevel()) return nullptr;
        if (gc.CurrentActiveLevel()->levelData->LevelType() == LevelData::Type::Grid) return &grid;
        return &list;
    }
};
struct SpellingArea {
    GameObject& area;
    SelectedLetters& letters;
    GameObject& tooShort;  // the notice for a word that is too short
};
struct WheelArea {
    GameObject& area;
    LetterWheel& wheel;
};
struct PlayButtons {
    Button& shuffle;
    Button& meaning;
    Button& help;
    IconButton hint, multiHint, targetHint;
};
struct ExtraWordsArea {
    GameObject& area;
    ExtraWords& words;
};

// The coin counter sits at the right of the shell's top bar, on every screen; coins fly over
// the play field on the flight layer.
CoinController& BuildCoinCounter(ShellLayers& layers) {
    GameObject& topBar = *layers.topBar->Find("TopBar");
    auto& coins = CoinController::Create(topBar, *layers.flight);
    coins.transform().SetAnchor({1, 0.5f});
    coins.transform().anchoredPosition = {-175, 0};
    return coins;
}

// The board in the upper part: the grid and the list, one of which shows a level.
BoardArea BuildBoardArea(GameObject& gameArea) {
    GameObject& area = Ui::MakeRect(gameArea, "BoardArea", {0.5f, 1}, {0, -560}, kTheme.size.board);
    auto& grid = WordBoardGrid::Create(area);
    auto& list = WordBoardList::Create(area);
    return {area, grid, list};
}

// The letters being spelled, and the notice for a word that is too short in their place.
SpellingArea BuildSpellingArea(GameObject& gameArea) {
    GameObject& area = Ui::MakeRect(gameArea, "SelectedArea", {0.5f, 1}, {0, -1030}, kTheme.size.selected);
    auto& letters = SelectedLetters::Create(area);
    GameObject& tooShort = Ui::MakeRect(gameArea, "ExtraWordSizeImg", {0.5f, 1}, {0, -1030}, kTheme.size.tooShort);
    Ui::MakePanel(tooShort, kTheme.play.notice, kTheme.size.tooShortRadius).raycastTarget = false;
    Ui::MakeText(tooShort, "Text", "Bonus words need 3 letters", kTheme.size.tooShortFont, Color::White());
    tooShort.SetActive(false);
    return {area, letters, tooShort};
}

// Told once when progress cannot be written (a full or read-only disk).
SaveFailureNotice& BuildSaveFailureNotice(GameObject& gameArea) {
    GameObject& panel = Ui::MakeRect(gameArea, "SaveFailedNotice", {0.5f, 1}, {0, -200}, kTheme.size.saveNotice);
    Ui::MakePanel(panel, kTheme.play.notice, kTheme.size.noticeRadius).raycastTarget = false;
    auto& notice = gameArea.AddComponent<SaveFailureNotice>();
    notice.panel = &panel;
    notice.label = &Ui::MakeText(panel, "Text", "", kTheme.size.noticeFont, Color::White());
    notice.label->resizeTextForBestFit = true;
    notice.label->resizeTextMinSize = kTheme.size.noticeMinFont;
    notice.label->resizeTextMaxSize = kTheme.size.noticeFont;
    panel.SetActive(false);
    return notice;
}

// The wheel in the lower part.
WheelArea BuildWheelArea(GameObject& gameArea) {
    GameObject& area = Ui::MakeRect(gameArea, "WheelArea", {0.5f, 0}, {0, 410}, kTheme.size.wheel);
    auto& wheel = LetterWheel::Create(area);
    if (SceneSeed()) wheel.SetRandomSeed(SceneSeed());
    return {area, wheel};
}

// The buttons beside the wheel: the tools on the left, the hints on the right.
PlayButtons BuildPlayButtons(GameObject& gameArea) {
    using Icon = VectorIcon::Kind;
    Button& shuffle = *MakeIconButton(gameArea, "ShuffleButton", Icon::Shuffle, kTheme.button.tool, false).button;
    Button& meaning = *MakeIconButton(gameArea, "MeaningButton", Icon::Book, kTheme.button.tool, false).button;
    Button& help = Ui::MakeButton(gameArea, "HelpButton", "Share", {0, 0}, {0, 0}, kTheme.size.helpButton,
                                  kTheme.button.tool, kTheme.size.helpFont);
    IconButton hint = HintButton(gameArea, "HintButton", Icon::Bulb, GameController::CoinCostPerHint,
                                 [](const AvailableHints& h) { return h.single; });
    IconButton multiHint = HintButton(gameArea, "MultiHintButton", Icon::Bulbs, GameController::CoinCostPerMultiHint,
                                      [](const AvailableHints& h) { return h.multi; });
    IconButton targetHint = HintButton(gameArea, "TargetHintButton", Icon::Target,
                                       GameController::CoinCostPerTargetHint,
                                       [](const AvailableHints& h) { return h.target; }, true);
    return {shuffle, meaning, help, hint, multiHint, targetHint};
}

// The bonus words found so far, at the lower left.
ExtraWordsArea BuildExtraWordsArea(GameObject& gameArea) {
    GameObject& area = Ui::MakeRect(gameArea, "ExtraWordsArea", {0, 0}, {100, 150}, kTheme.size.extraWords);
    auto& words = ExtraWords::Create(area);
    return {area, words};
}

// Everything takes its place for the canvas size, and again when the window changes. The
// targeted hint's prompt shares the spelling row; it is returned for its component.
GameObject& LayOutPlayField(Scene& scene, GameObject& gameArea, const BoardArea& board, const SpellingArea& spelling,
                            const WheelArea& wheel, const PlayButtons& buttons, const ExtraWordsArea& extra) {
    auto& layout = gameArea.AddComponent<PlayScreenLayout>();
    layout.column = &gameArea.transform();
    layout.topBar = nullptr;  // the shell's top bar, of the same height
    layout.board = &board.area.transform();
    GameObject& targetPrompt = TargetHintPrompt::BuildPrompt(gameArea);
    layout.selected = {&spelling.area.transform(), &spelling.tooShort.transform(), &targetPrompt.transform()};
    layout.wheel = &wheel.area.transform();
    layout.left = {&extra.area.transform(), &buttons.meaning.transform(), &buttons.shuffle.transform(),
                   &buttons.help.transform()};
    layout.right = {&buttons.targetHint.button->transform(), &buttons.multiHint.button->transform(),
                    &buttons.hint.button->transform()};
    layout.grid = &board.grid;
    layout.Apply(scene.canvasSize());
    return targetPrompt;
}

// The menus' view of the play field. The targeted-hint button and its prompt show the mode
// themselves (HintButtonLook, TargetHintPrompt).
void ShowPricesAndMeaning(ShellObjects& shell, const PlayButtons& buttons) {
    shell.uiController->coinsPerHintText = buttons.hint.price;
    shell.uiController->coinsPerMultiHintText = buttons.multiHint.price;
    shell.uiController->coinsPerTargetHintText = buttons.targetHint.price;
    shell.screenManager->MeaningButton = &buttons.meaning.gameObject();
}

// What the player's spelling, taps and buttons do to the game.
void WirePlay(GameController& gc, const BoardArea& board, const SpellingArea& spelling, const WheelArea& wheel,
              const PlayButtons& buttons, meaningScrollScript& meaningPanel) {
    WordBoardGrid& grid = board.grid;
    WordBoardList& list = board.list;
    // A word found by spelling flies from the box onto its tiles, which appear as it lands.
    spelling.letters.correctLanding = [&gc, board] {
        SelectedLetters::Landing landing;
        const WordData* word = gc.lastJudgement().target;
        WordBoard* current = board.Current(gc);
        if (!word || !current) return landing;
        for (WordBoardCell* cell : current->GetWordGridCells(*word)) {
            const Rect r = Utilities::WorldRect(cell->transform());
            landing.points.push_back(r.center());
            landing.tileSide = r.width;
        }
        return landing;
    };
    wheel.wheel.OnWordSelected.AddListener([&gc, &grid, &list](const std::string& w) {
        const float flight = UIAnimation::reducedMotion ? 0.0f : SelectedLetters::FlyDuration;
        grid.revealDelay = list.revealDelay = flight;
        gc.OnWordSelected(w);
        grid.revealDelay = list.revealDelay = 0;
    });
    wheel.wheel.OnSelectedLettersUpdated.AddListener([&gc](const std::string& s) { gc.OnSelectedLettersUpdated(s); });
    for (WordBoard* each : {static_cast<WordBoard*>(&grid), static_cast<WordBoard*>(&list)})
        each->OnWordBoardCellClicked.AddListener([&gc](int r, int c) { gc.OnWordGridCellClicked(r, c); });
    LetterWheel& letters = wheel.wheel;
    buttons.shuffle.onClick.AddListener([&letters] { letters.Scramble(); });
    buttons.hint.button->onClick.AddListener([&gc] { gc.ShowHint(); });
    buttons.multiHint.button->onClick.AddListener([&gc] { gc.ShowMultiHint(); });
    buttons.targetHint.button->onClick.AddListener([&gc] { gc.TogglePlayerSelectingHint(); });
    buttons.meaning.onClick.AddListener([&gc, &meaningPanel] {
        meaningPanel.showScrollPanel();
        gc.showMeaningPanel();
    });
    buttons.help.onClick.AddListener([&gc] { gc.sharePopupHelp(); });
}

// The targeted hint's prompt and the tiles it may take.
void AddTargetHintPrompt(GameObject& gameArea, GameObject& prompt, GameController& gc, const BoardArea& board) {
    auto& targetHint = gameArea.AddComponent<TargetHintPrompt>();
    targetHint.prompt = &prompt;
    targetHint.selecting = [&gc] { return gc.PlayerSelectingHint(); };
    targetHint.board = [&gc, board]() -> WordBoard* { return board.Current(gc); };
}

// The first level's tutorial, until the player's first word; once seen, never again.
void AddTutorial(GameController& gc, LetterWheel& wheel) {
    auto& tutorial = WheelTutorial::Build(wheel);
    if (SettingsStore::Shared().GetString(kTutorialSeenKey) == "1") tutorial.SetDone();
    tutorial.onDone = [] { SettingsStore::Shared().SetString(kTutorialSeenKey, "1"); };
    tutorial.wordToTrace = [&gc]() -> std::string {
        const ActiveLevel* level = gc.CurrentActiveLevel().get();
        if (!level || gc.IsSpecOrDaily() || level->levelData->GameLevelNumber != 1) return {};
        const auto& words = level->levelData->Words();
        return words.empty() ? std::string() : words.front().Word;
    };
}

// The accessibility options' restyling, and play from the keyboard.
void AddAccessAndKeys(GameObject& canvas, ShellObjects& shell, GameController& gc, const BoardArea& board,
                      const WheelArea& wheel) {
    auto& access = canvas.AddComponent<GameAccessibility>();
    access.shade = shell.shade;
    access.grid = &board.grid;
    access.list = &board.list;
    access.wheel = &wheel.wheel;
    access.Restyle(Accessibility::Current(), false);

    auto& keys = wheel.area.AddComponent<KeyboardPlay>();
    keys.wheel = &wheel.wheel;
    keys.escapeFallback = [&gc] {
        if (!gc.PlayerSelectingHint()) return false;
        gc.EndPlayerSelectingHint();
        return true;
    };
}

// The level's celebration: the solved board's wave before the share step, confetti and a
// finished category's ribbon over the popups, the next level's entrance after it. It stands
// between the controller and the popups.
void AddCelebration(Scene& scene, GameObject& canvas, GameController& gc, const ShareAndSound& shareAndSound,
                    const BoardArea& board, LetterWheel& wheel) {
    GameObject& layer = scene.CreateObject("CelebrationLayer", &canvas);
    layer.transform().StretchToParent();
    auto& celebrating = canvas.AddComponent<LevelCelebration>();
    celebrating.popups = gc.popupManager;
    celebrating.share = shareAndSound.share;
    celebrating.grid = &board.grid;
    celebrating.list = &board.list;
    celebrating.layer = &layer;
    celebrating.board = &board.area.transform();
    celebrating.wheel = &wheel.transform();
    gc.popupManager = &celebrating;
    gc.shareStep = &celebrating;
}

}  // namespace

const char* const kTutorialSeenKey = "tutorialSeen";

void SetGameSceneSeed(unsigned seed) { SceneSeed() = seed; }

void BuildGameScene(Scene& scene) {
    Accessibility::Load();
    ShellObjects shell = BuildShell(scene);
    GameObject& canvas = *shell.layers.canvas;

    // The panels, in the order they draw. The play field is a column inside the "game" screen
    // (the screen swipes, the column keeps its layout); coins fly over it, popups cover everything.
    Screen* gameScreen = shell.screenManager->GetScreenById("game");
    GameObject& gameArea =
        scene.CreateObject("Game", gameScreen ? &gameScreen->gameObject() : shell.layers.screens);
    gameArea.transform().StretchToParent();
    CoinController& coins = BuildCoinCounter(shell.layers);
    const BoardArea board = BuildBoardArea(gameArea);
    const SpellingArea spelling = BuildSpellingArea(gameArea);
    BuildSaveFailureNotice(gameArea);
    const WheelArea wheel = BuildWheelArea(gameArea);
    const PlayButtons buttons = BuildPlayButtons(gameArea);
    const ExtraWordsArea extra = BuildExtraWordsArea(gameArea);
    GameObject& targetPrompt = LayOutPlayField(scene, gameArea, board, spelling, wheel, buttons, extra);
    meaningScrollScript& meaningPanel = meaningScrollScript::Create(*shell.layers.panels);
    ShowPricesAndMeaning(shell, buttons);

    GameController& gc = AddGameCoreInactive(scene, AssetPaths::Roots(), SceneSeed());
    gc.wordBoardGrid = &board.grid;
    gc.wordBoardList = &board.list;
    gc.letterWheel = &wheel.wheel;
    gc.selectedLetters = &spelling.letters;
    gc.extraWords = &extra.words;
    gc.coinCounter = &coins;
    gc.popupManager = shell.popupManager;
    gc.screenManager = shell.screenManager;
    gc.uiController = shell.uiController;
    gc.MeaningButton = &buttons.meaning.gameObject();
    gc.HelpButton = &buttons.help.gameObject();
    gc.MeaningScrollPanel = meaningPanel.scrollPanel;
    gc.ExtraWordSizeImg = &spelling.tooShort;
    ShareAndSound shareAndSound =
        AddShareAndSound(canvas, *shell.layers.panels, gc, AssetPaths::Roots(), SceneSeed());
    wheel.wheel.soundPlayer = shareAndSound.sound;

    // Events, subscribed before the first level start (cells copy the board's listeners).
    WirePlay(gc, board, spelling, wheel, buttons, meaningPanel);
    AddTargetHintPrompt(gameArea, targetPrompt, gc, board);
    AddTutorial(gc, wheel.wheel);
    AddAccessAndKeys(canvas, shell, gc, board, wheel);

    AddOnlineServices(scene, gc, *shell.layers.popups);
    AddAds(shell, gc);
    AddCelebration(scene, canvas, gc, shareAndSound, board, wheel.wheel);

    gc.gameObject().SetActive(true);  // runs the controller's creation sequence
    // The home screen's background: the first pack's picture.
    if (!gc.packInfos.empty()) shell.uiController->mainBackgroundSprite = gc.packInfos.front().background;
}

void RegisterGameSceneCommands(ScriptDriver& driver) {
    RegisterCoreCommands(driver);
    RegisterPlayfieldCommands(driver);
    RegisterOnlineCommands(driver);
    RegisterLookCommands(driver);
    RegisterCelebrationCommands(driver);
    RegisterShareAndSoundCommands(driver);
    RegisterShellCommands(driver);
    RegisterAdsCommands(driver);
    // The hint commands press the game screen's buttons, as a player would.
    driver.AddCommand("hint", [&driver](const ScriptDriver::Args& a) -> std::optional<std::string> {
        static const std::map<std::string, std::string> buttons = {
            {"single", "HintButton"}, {"multi", "MultiHintButton"}, {"target", "TargetHintButton"}};
        // The name is checked before at(), which would throw on an unknown one. "hint multi", for
        // example, taps "MultiHintButton", and the driver's own result is passed back.
        if (a.size() != 1 || !buttons.count(a[0])) return "usage: hint single|multi|target";
        return driver.TapButton(buttons.at(a[0]));
    });
    // Looks its objects up on every call because scenes come and go. A key is left out when its
    // object does not exist.
    driver.AddStateWriter([](Json& state) {
        if (CoinController* counter = CoinController::Instance(); counter && counter->coinsText)
            state["coinsShown"] = counter->coinsText->text;  // what the top bar's counter says
        // Passing true includes inactive objects, so a closed panel is still found and reported as
        // an empty list.
        if (auto* panel = Scene::Current() ? Scene::Current()->FindObjectOfType<meaningScrollScript>(true) : nullptr)
            state["meaningPanel"] = panel->scrollPanel && panel->scrollPanel->activeSelf() ? panel->RowTexts()
                                                                                          : std::vector<std::string>{};
        if (auto* notice = Scene::Current() ? Scene::Current()->FindObjectOfType<SaveFailureNotice>() : nullptr)
            state["saveNotice"] = notice->Shown();
    });
}

}  // namespace brenvik
