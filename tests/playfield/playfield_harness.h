#pragma once
// Shared pieces of the play-field tests: a scene on the 1080x1920 reference canvas with an
// event system, levels made from short descriptions, frame stepping, and a recording stand-in
// for the game's coins.
#include <memory>
#include <string>
#include <vector>

#include "core/active_level.h"
#include "core/level_save_data.h"
#include "platform/input.h"
#include "platform/json_reader.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "playfield/word_board.h"

namespace brenvik::test {

// Steps the scene's clock by whole frames of 1/60 s.
inline void RunFrames(Scene& scene, int frames) {
    for (int i = 0; i < frames; ++i) {
        scene.clock().AdvanceFixed();
        scene.Update();
    }
}
inline void RunSeconds(Scene& scene, double seconds) {
    RunFrames(scene, static_cast<int>(seconds * 60 + 0.5));
}

// A scene whose canvas matches a 1080x1920 screen, with an event system.
struct PlayfieldScene {
    Scene scene;
    EventSystem* events = nullptr;
    PlayfieldScene() {
        GameObject& es = scene.CreateObject("EventSystem");
        events = &es.AddComponent<EventSystem>();
        events->SetScreenMapping(ScreenMapping{});
    }
    // An object of the given size centred on the canvas.
    GameObject& Area(float width, float height, const std::string& name = "area") {
        GameObject& obj = scene.CreateObject(name);
        obj.transform().sizeDelta = {width, height};
        obj.transform().anchoredPosition = {0, 0};
        return obj;
    }
    // Screen pixel of a point in rect's local space.
    Vector2 ScreenOf(const RectTransform& rect, Vector2 local) const {
        return events->screenMapping().CanvasToScreen(rect.WorldMatrix().Apply(local));
    }
};

struct GridWord {
    std::string word;
    bool vertical = false;
    int row = 0, col = 0;
    std::vector<int> coins;
    bool awardCoins = false;
};

// A level with its pack, category and a fresh state. Not movable: the ActiveLevel points into it.
struct TestLevel {
    PackInfo pack;
    CategoryInfo category;
    LevelData data;
    std::shared_ptr<LevelSaveData> state;
    ActiveLevel active;

    explicit TestLevel(std::string json) : data(std::move(json)) {
        data.ParseLevelFile();
        pack.color = Color{0.2f, 0.6f, 0.9f, 1};
        state = std::make_shared<LevelSaveData>(data);
        active = {&pack, &category, &data, state};
    }
    TestLevel(const TestLevel&) = delete;

    static std::unique_ptr<TestLevel> Grid(int rows, int cols, const std::vector<GridWord>& words,
                                           const std::string& letters = "abc") {
        Json root = Json::object();
        root["id"] = "grid";
        root["type"] = 0;
        root["letters"] = letters;
        root["rowCount"] = rows;
        root["colCount"] = cols;
        root["words"] = Json::array();
        for (const GridWord& w : words)
            root["words"].push_back({{"word", w.word},
                                     {"awardCoins", w.awardCoins},
                                     {"vertical", w.vertical},
                                     {"rowIndex", w.row},
                                     {"colIndex", w.col},
                                     {"coinIndices", w.coins}});
        return std::make_unique<TestLevel>(root.dump());
    }
    static std::unique_ptr<TestLevel> List(const std::vector<std::string>& words,
                                           const std::vector<std::string>& coinWords = {}) {
        Json root = Json::object();
        root["id"] = "list";
        root["type"] = 1;
        root["letters"] = "abc";
        root["words"] = Json::array();
        for (const std::string& w : words) {
            bool coins = std::find(coinWords.begin(), coinWords.end(), w) != coinWords.end();
            root["words"].push_back({{"word", w}, {"awardCoins", coins}});
        }
        return std::make_unique<TestLevel>(root.dump());
    }
    const WordData& Word(const std::string& text) { return *data.GetLevelWordData(text); }
};

// Records what the board asks of the game's coins.
struct FakeRewards : IBoardRewards {
    int coins = 100;
    bool counterExists = true;
    int helpHidden = 0;
    std::vector<int> given;              // coins of each GiveCoins call
    std::vector<size_t> flownFromCount;  // rectangles of each AnimateCoins call
    int Coins() override { return coins; }
    void GiveCoins(int n, bool) override {
        given.push_back(n);
        coins += n;
    }
    void hideHelpButton() override { ++helpHidden; }
    bool CoinCounterExists() override { return counterExists; }
    void AnimateCoins(int, int, const std::vector<RectTransform*>& from) override {
        flownFromCount.push_back(from.size());
    }
    int totalGiven() const {
        int t = 0;
        for (int g : given) t += g;
        return t;
    }
};

}  // namespace brenvik::test
