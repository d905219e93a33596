#pragma once
// A fresh scene with a save manager and a game controller on the small fixture catalogue,
// with recording stand-ins for every view the controller talks to.
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/save_manager.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace brenvik::test {

// Every view call as one line, e.g. "grid.ShowWord cats", "sound word-correct".
struct CallLog {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Lines starting with prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with start position 0 can match only at the beginning, so this is a starts-with
        // test. "sound" picks up "sound hint-used", while "ShowWord" finds nothing because the
        // view name comes first. The result is a copy and survives a later clear().
        for (auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    void clear() { lines.clear(); }
};

// Two of these share one log, and the name prefix tells grid calls from list calls. The log is
// held by reference, so it must outlive the board.
struct FakeBoard : IWordBoard {
    FakeBoard(CallLog& log, std::string name) : log(log), name(std::move(name)) {}
    void Initialize() override { log.Add(name + ".Initialize"); }
    void Setup(ActiveLevel& level) override { log.Add(name + ".Setup " + level.levelData->Id()); }
    void Clear() override { log.Add(name + ".Clear"); }
    void ShowWord(const WordData& w) override { log.Add(name + ".ShowWord " + w.Word); }
    void ShowLetterForHint(const WordData& w, int i) override {
        log.Add(name + ".ShowLetterForHint " + w.Word + " " + std::to_string(i));
    }
    void ShakeWord(const WordData& w) override { log.Add(name + ".ShakeWord " + w.Word); }
    CallLog& log;
    std::string name;
};

struct FakeViews : ILetterWheel, ISelectedLetters, ICoinCounter, IExtraWords, ISoundPlayer,
                   IAdManager, IPopupOpener, IScreenManager, IUIController, IMessagePopup {
    explicit FakeViews(CallLog& log) : log(log) {}
    // ILetterWheel
    void Initialize() override { log.Add("wheel.Initialize"); }
    void Setup(ActiveLevel& level) override { log.Add("wheel.Setup " + level.levelData->Letters()); }
    // ISelectedLetters
    void SetSelectedLetters(const std::string& letters, Color) override {
        log.Add("selected.SetSelectedLetters " + letters);
    }
    void SetAlreadyFound() override { log.Add("selected.SetAlreadyFound"); }
    void SetCorrect() override { log.Add("selected.SetCorrect"); }
    void SetWrong() override { log.Add("selected.SetWrong"); }
    void SetExtraWord(Rect) override { log.Add("selected.SetExtraWord"); }
    // ICoinCounter
    void SetCoinsText(int coins) override { log.Add("coins.SetCoinsText " + std::to_string(coins)); }
    // IExtraWords
    void SetNumExtraWordsFound(int n) override { log.Add("extra.SetNumExtraWordsFound " + std::to_string(n)); }
    void ShakeContainer() override { log.Add("extra.ShakeContainer"); }
    Rect TargetRect() const override { return {1, 2, 3, 4}; }
    // ISoundPlayer
    void Play(const std::string& name) override { log.Add("sound " + name); }
    // IAdManager
    bool ShowInterstitialAd(Moment) override {
        log.Add("ads.ShowInterstitialAd");
        return adsSucceed;
    }
    // IPopupOpener
    bool Open(PopupRequest request) override {
        log.Add("popup " + request.id);
        popups.push_back(std::move(request));
        return true;
    }
    // Nothing else is ever up here: a queued card opens at once.
    void Enqueue(PopupRequest request, bool) override { Open(std::move(request)); }
    // IScreenManager
    void Show(const std::string& id) override { log.Add("screen.Show " + id); }
    void Back() override { log.Add("screen.Back"); }
    void Home() override { log.Add("screen.Home"); }
    // IUIController
    void OnNewLevelStarted() override { log.Add("ui.OnNewLevelStarted"); }
    void UpdatePlayerSelectingHint() override { log.Add("ui.UpdatePlayerSelectingHint"); }
    void UpdateUI() override { log.Add("ui.UpdateUI"); }
    bool isSpecOrDaily() const override { return specOrDaily; }
    std::string spPckName() const override { return "Fjord"; }
    bool isLoggedIn() const override { return loggedIn; }
    void saveGame() override { log.Add("ui.saveGame"); }
    void specialPacks_fileProcess(const std::string& name) override {
        log.Add("ui.specialPacks_fileProcess " + name);
    }
    // IMessagePopup
    void generatePopupforLevel() override { log.Add("msg.generatePopupforLevel"); }
    void catCompeltPopUp() override { log.Add("msg.catCompeltPopUp"); }

    using OpenPopup = PopupRequest;
    CallLog& log;
    bool adsSucceed = true;
    bool specOrDaily = false;
    bool loggedIn = false;
    std::vector<PopupRequest> popups;
};

inline std::filesystem::path FixtureDir(const std::string& name) {
    // BRENVIK_FIXTURES must be defined by the build as a path string.
    return std::filesystem::path(BRENVIK_FIXTURES) / name;
}

// A fresh, empty temporary folder removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // One generator per process, seeded once, so that several folders made in one run get
        // different names as the sequence moves on.
        static std::mt19937_64 rng{std::random_device{}()};
        path = std::filesystem::temp_directory_path() / ("brenvik-core-" + std::to_string(rng()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing. An exception leaving a
        // destructor would end the whole test program.
        std::filesystem::remove_all(path, ec);
    }
};

// One game session over a data folder. Views are wired unless withViews is false.
struct Game {
    // Declared before the fakes because they bind a reference to it. Members are destroyed in
    // reverse order, so the scene goes first, then the fakes, then the log.
    CallLog log;
    FakeBoard grid{log, "grid"};
    FakeBoard list{log, "list"};
    FakeViews views{log};
    std::unique_ptr<Scene> scene;
    // This and the pointers below refer to objects made inside the scene. They are not deleted
    // here and are dead once the scene is cleared.
    SaveManager* saveManager = nullptr;
    GameController* gc = nullptr;
    GameObject* meaningButton = nullptr;
    GameObject* helpButton = nullptr;
    GameObject* tooShortNotice = nullptr;

    struct Options {
        std::string fixture = "core_small";
        GameConfig config;
        bool withViews = true;
        // A fixed default keeps random choices the same from run to run.
        unsigned seed = 7;
    };

    Game(const std::filesystem::path& dataDir, Options options) { Build(dataDir, options); }
    // Options{} is created inside the body, where the nested struct's member initialisers are
    // complete. Common compilers reject it as a default argument of the other constructor.
    explicit Game(const std::filesystem::path& dataDir) { Build(dataDir, Options{}); }
    ~Game() {
        // Clears the scene while the fakes and the log still exist, so a view call made during
        // teardown would still reach a live object.
        if (scene) scene->Clear();
    }

    void Build(const std::filesystem::path& dataDir, const Options& o) {
        // Static members such as wordAndMeaningArr and catNewStart outlive a Game, so the reset
        // comes before the new controller exists.
        GameController::ResetClassWideValues();
        scene = std::make_unique<Scene>("Main_Grid");
        saveManager = &scene->CreateObject("SaveManager").AddComponent<SaveManager>(dataDir);
        meaningButton = &scene->CreateObject("MeaningButton");
        helpButton = &scene->CreateObject("HelpButton");
        tooShortNotice = &scene->CreateObject("ExtraWordSizeImg");
        tooShortNotice->SetActive(false);
        GameObject& obj = scene->CreateObject("GameController");
        // Kept inactive while the component is added and its fields are filled. Activation loads
        // the catalogue, which needs the config and asset root set first.
        obj.SetActive(false);
        gc = &obj.AddComponent<GameController>();
        gc->Configure(o.config);
        gc->assetRoots = {FixtureDir(o.fixture)};
        gc->randomSeed = o.seed;
        gc->MeaningButton = meaningButton;
        gc->HelpButton = helpButton;
        gc->ExtraWordSizeImg = tooShortNotice;
        if (o.withViews) {
            // Both boards are wired at once; a grid level reports through "grid." lines and a list
            // level through "list." lines.
            gc->wordBoardGrid = &grid;
            gc->wordBoardList = &list;
            gc->letterWheel = &views;
            gc->selectedLetters = &views;
            gc->extraWords = &views;
            gc->coinCounter = &views;
            gc->soundPlayer = &views;
            gc->adManager = &views;
            gc->popupManager = &views;
            gc->screenManager = &views;
            gc->uiController = &views;
            gc->messagePopup = &views;
        }
        // Must stay last. Tests read packInfos straight after construction without a Tick, so the
        // content has to be loaded by this call.
        obj.SetActive(true);
    }

    // Advances the scene's clock by seconds in 1/60 s frames.
    void Tick(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame: 0.55 s gives 33.5, hence 33
        // frames. Anything under half a frame runs none.
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The clock moves before Update, so components see the new time in the same frame.
            scene->clock().AdvanceFixed();
            scene->Update();
        }
    }

    LevelSaveData& State() { return *gc->CurrentActiveLevel()->levelSaveData; }
    std::vector<std::string> Found() { return State().foundWords; }
    // The grid as one string per row: '.' no cell, '_' hidden, else the letter.
    std::vector<std::string> Grid() {
        std::vector<std::string> rows;
        for (auto& row : State().characterGrid) {
            std::string s;
            for (char16_t c : row) s.push_back(c == 0 ? '.' : c == u' ' ? '_' : static_cast<char>(c));
            rows.push_back(s);
        }
        return rows;
    }
};

}  // namespace brenvik::test

namespace brenvik::test {

// A share panel that stays open until the test closes it.
struct HeldShareStep : IShareStep {
    // Opening a panel only records it and nothing is called back, so the completion flow rests
    // here with the finished board still filled.
    explicit HeldShareStep(CallLog& log) : log(log) {}
    void showSharePopup(ActiveLevel& level, bool isHelp) override {
        log.Add(std::string("share.showSharePopup ") + (isHelp ? "help" : "done"));
        // Sampled at the moment of opening, because the flag may change later in the flow.
        completedWhenOpened = level.levelSaveData->completed;
        ++opened;
    }
    void showDailyPopupShare(ActiveLevel& level, bool isHelp) override {
        log.Add(std::string("share.showDailyPopupShare ") + (isHelp ? "help" : "done"));
        completedWhenOpened = level.levelSaveData->completed;
        ++opened;
    }
    CallLog& log;
    // Counts both kinds of panel, so a value of 1 also rules out a second panel of the other kind.
    int opened = 0;
    bool completedWhenOpened = false;
};

}  // namespace brenvik::test
