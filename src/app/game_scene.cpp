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
        return gc && gc->Coins >= price();
    };
    look.canReveal = [reveals] {
        GameController* gc = GameController::Instance();
        if (!gc || !gc->CurrentActiveLevel) return false;
        ActiveLevel& level = *gc->CurrentActiveLevel;
        return reveals(HintsThatCanReveal(*level.levelData, *level.levelSaveData));
    };
    if (targeted)
        look.isActive = [] {
            GameController* gc = GameController::Instance();
            return gc && gc->PlayerSelectingHint;
        };
    return parts;
}
}  // namespace

const char* const kTutorialSeenKey = "tutorialSeen";

void SetGameSceneSeed(unsigned seed) { SceneSeed() = seed; }

void BuildGameScene(Scene& scene) {
    Accessibility::Load();
    ShellObjects shell = BuildShell(scene);
    ShellLayers& layers = shell.layers;
    UIController& ui = *shell.uiController;
    GameObject& canvas = *layers.canvas;

    // The play field is a column inside the "game" screen (the screen swipes, the column keeps
    // its layout); coins fly over it, popups cover everything.
    Screen* gameScreen = shell.screenManager->GetScreenById("game");
    GameObject& gameArea = scene.CreateObject("Game", gameScreen ? &gameScreen->gameObject() : layers.screens);
    gameArea.transform().StretchToParent();
    GameObject& flightLayer = *layers.flight;
    GameObject& panelLayer = *layers.panels;
    GameObject& popupLayer = *layers.popups;

    // The coin counter sits at the right of the shell's top bar, on every screen.
    GameObject& topBar = *layers.topBar->Find("TopBar");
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
    Ui::MakePanel(tooShort, kTheme.play.notice, 65).raycastTarget = false;
    Ui::MakeText(tooShort, "Text", "Bonus words need 3 letters", 42, Color::White());
    tooShort.SetActive(false);
    // Told once when progress cannot be written (a full or read-only disk).
    GameObject& saveFailed = Ui::MakeRect(gameArea, "SaveFailedNotice", {0.5f, 1}, {0, -200}, {960, 120});
    Ui::MakePanel(saveFailed, kTheme.play.notice, 40).raycastTarget = false;
    auto& saveNotice = gameArea.AddComponent<SaveFailureNotice>();
    saveNotice.panel = &saveFailed;
    saveNotice.label = &Ui::MakeText(saveFailed, "Text", "", 34, Color::White());
    saveNotice.label->resizeTextForBestFit = true;
    saveNotice.label->resizeTextMinSize = 20;
    saveNotice.label->resizeTextMaxSize = 34;
    saveFailed.SetActive(false);

    // The wheel in the lower part, its buttons beside it.
    GameObject& wheelArea = Ui::MakeRect(gameArea, "WheelArea", {0.5f, 0}, {0, 410}, {520, 520});
    auto& wheel = LetterWheel::Create(wheelArea);
    if (SceneSeed()) wheel.SetRandomSeed(SceneSeed());

    using Icon = VectorIcon::Kind;
    Button& shuffle = *MakeIconButton(gameArea, "ShuffleButton", Icon::Shuffle, kTheme.button.tool, false).button;
    Button& meaning = *MakeIconButton(gameArea, "MeaningButton", Icon::Book, kTheme.button.tool, false).button;
    Button& help = Ui::MakeButton(gameArea, "HelpButton", "Share", {0, 0}, {0, 0}, {136, 136}, kTheme.button.tool, 36);
    IconButton hintParts = HintButton(gameArea, "HintButton", Icon::Bulb, GameController::CoinCostPerHint,
                                      [](const AvailableHints& h) { return h.single; });
    IconButton multiParts = HintButton(gameArea, "MultiHintButton", Icon::Bulbs, GameController::CoinCostPerMultiHint,
                                       [](const AvailableHints& h) { return h.multi; });
    IconButton targetParts = HintButton(gameArea, "TargetHintButton", Icon::Target,
                                        GameController::CoinCostPerTargetHint,
                                        [](const AvailableHints& h) { return h.target; }, true);
    Button& hint = *hintParts.button;
    Button& multiHint = *multiParts.button;
    Button& targetHint = *targetParts.button;

    GameObject& extraArea = Ui::MakeRect(gameArea, "ExtraWordsArea", {0, 0}, {100, 150}, {150, 150});
    auto& extra = ExtraWords::Create(extraArea);

    // Everything takes its place for the canvas size, and again when the window changes.
    auto& layout = gameArea.AddComponent<PlayScreenLayout>();
    layout.column = &gameArea.transform();
    layout.topBar = nullptr;  // the shell's top bar, of the same height
    layout.board = &boardArea.transform();
    GameObject& targetPrompt = TargetHintPrompt::BuildPrompt(gameArea);
    layout.selected = {&selectedArea.transform(), &tooShort.transform(), &targetPrompt.transform()};
    layout.wheel = &wheelArea.transform();
    layout.left = {&extraArea.transform(), &meaning.transform(), &shuffle.transform(), &help.transform()};
    layout.right = {&targetHint.transform(), &multiHint.transform(), &hint.transform()};
    layout.grid = &grid;
    layout.Apply(scene.canvasSize());

    auto& meaningPanel = meaningScrollScript::Create(panelLayer);

    // The menus' view of the play field. The targeted-hint button and its prompt show the
    // mode themselves (HintButtonLook, TargetHintPrompt).
    ui.coinsPerHintText = hintParts.price;
    ui.coinsPerMultiHintText = multiParts.price;
    ui.coinsPerTargetHintText = targetParts.price;
    shell.screenManager->MeaningButton = &meaning.gameObject();

    GameController& gc = AddGameCoreInactive(scene, AssetPaths::Roots(), SceneSeed());
    gc.wordBoardGrid = &grid;
    gc.wordBoardList = &list;
    gc.letterWheel = &wheel;
    gc.selectedLetters = &selected;
    gc.extraWords = &extra;
    gc.coinCounter = &coins;
    gc.popupManager = shell.popupManager;
    gc.screenManager = shell.screenManager;
    gc.uiController = &ui;
    gc.MeaningButton = &meaning.gameObject();
    gc.HelpButton = &help.gameObject();
    gc.MeaningScrollPanel = meaningPanel.scrollPanel;
    gc.ExtraWordSizeImg = &tooShort;
    ShareAndSound shareAndSound = AddShareAndSound(canvas, panelLayer, gc, AssetPaths::Roots(), SceneSeed());
    wheel.soundPlayer = shareAndSound.sound;

    // A word found by spelling flies from the box onto its tiles, which appear as it lands.
    selected.correctLanding = [&gc, &grid, &list] {
        SelectedLetters::Landing landing;
        const WordData* word = gc.lastJudgement.target;
        if (!word || !gc.CurrentActiveLevel) return landing;
        WordBoard& board = gc.CurrentActiveLevel->levelData->LevelType() == LevelData::Type::Grid
                               ? static_cast<WordBoard&>(grid)
                               : static_cast<WordBoard&>(list);
        for (WordBoardCell* cell : board.GetWordGridCells(*word)) {
            const Rect r = Utilities::WorldRect(cell->transform());
            landing.points.push_back(r.center());
            landing.tileSide = r.width;
        }
        return landing;
    };

    // Events, subscribed before the first level start (cells copy the board's listeners).
    wheel.OnWordSelected.AddListener([&gc, &grid, &list](const std::string& w) {
        const float flight = UIAnimation::reducedMotion ? 0.0f : SelectedLetters::FlyDuration;
        grid.revealDelay = list.revealDelay = flight;
        gc.OnWordSelected(w);
        grid.revealDelay = list.revealDelay = 0;
    });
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
    help.onClick.AddListener([&gc] { gc.sharePopupHelp(); });

    // The targeted hint's prompt and the tiles it may take.
    auto& targetHintPrompt = gameArea.AddComponent<TargetHintPrompt>();
    targetHintPrompt.prompt = &targetPrompt;
    targetHintPrompt.selecting = [&gc] { return gc.PlayerSelectingHint; };
    targetHintPrompt.board = [&gc, &grid, &list]() -> WordBoard* {
        if (!gc.CurrentActiveLevel) return nullptr;
        if (gc.CurrentActiveLevel->levelData->LevelType() == LevelData::Type::Grid) return &grid;
        return &list;
    };

    // The first level's tutorial, until the player's first word; once seen, never again.
    auto& tutorial = WheelTutorial::Build(wheel);
    if (SettingsStore::Shared().GetString(kTutorialSeenKey) == "1") tutorial.SetDone();
    tutorial.onDone = [] { SettingsStore::Shared().SetString(kTutorialSeenKey, "1"); };
    tutorial.wordToTrace = [&gc]() -> std::string {
        const ActiveLevel* level = gc.CurrentActiveLevel.get();
        if (!level || gc.IsSpecOrDaily() || level->levelData->GameLevelNumber != 1) return {};
        const auto& words = level->levelData->Words();
        return words.empty() ? std::string() : words.front().Word;
    };

    auto& access = canvas.AddComponent<GameAccessibility>();
    access.shade = shell.shade;
    access.grid = &grid;
    access.list = &list;
    access.wheel = &wheel;
    access.Restyle(Accessibility::Current(), false);

    auto& keys = wheelArea.AddComponent<KeyboardPlay>();
    keys.wheel = &wheel;
    keys.escapeFallback = [&gc] {
        if (!gc.PlayerSelectingHint) return false;
        gc.EndPlayerSelectingHint();
        return true;
    };

    AddOnlineServices(scene, gc, popupLayer);
    AddAds(shell, gc);
    // The level's celebration: the solved board's wave before the share step, confetti and a
    // finished category's ribbon over the popups, the next level's entrance after it.
    GameObject& celebrationLayer = scene.CreateObject("CelebrationLayer", &canvas);
    celebrationLayer.transform().StretchToParent();
    auto& celebrating = canvas.AddComponent<LevelCelebration>();
    celebrating.popups = gc.popupManager;
    celebrating.share = shareAndSound.share;
    celebrating.grid = &grid;
    celebrating.list = &list;
    celebrating.layer = &celebrationLayer;
    celebrating.board = &boardArea.transform();
    celebrating.wheel = &wheel.transform();
    gc.popupManager = &celebrating;
    gc.shareStep = &celebrating;

    gc.gameObject().SetActive(true);  // runs the controller's creation sequence
    // The home screen's background: the first pack's picture.
    if (!gc.packInfos.empty()) ui.mainBackgroundSprite = gc.packInfos.front().background;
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
        if (a.size() != 1 || !buttons.count(a[0])) return "usage: hint single|multi|target";
        return driver.TapButton(buttons.at(a[0]));
    });
    driver.AddStateWriter([](Json& state) {
        if (CoinController* counter = CoinController::Instance(); counter && counter->coinsText)
            state["coinsShown"] = counter->coinsText->text;  // what the top bar's counter says
        if (auto* panel = Scene::Current() ? Scene::Current()->FindObjectOfType<meaningScrollScript>(true) : nullptr)
            state["meaningPanel"] = panel->scrollPanel && panel->scrollPanel->activeSelf() ? panel->RowTexts()
                                                                                          : std::vector<std::string>{};
        if (auto* notice = Scene::Current() ? Scene::Current()->FindObjectOfType<SaveFailureNotice>() : nullptr)
            state["saveNotice"] = notice->Shown();
    });
}

}  // namespace brenvik
