// The game screen "Main_Grid" built in process as the game builds it (headless engine, shipped
// catalogue and dictionary, 1080x1920):
//  - one frame during a drag on the wheel while a found word's letters pop onto the board,
//    with the software draw and with update + layout only;
//  - a level switch once the pools have grown to the largest shipped level: the objects the
//    scene holds before and after, which must not change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "core/game_controller.h"
#include "platform/engine.h"
#include "platform/layout_pass.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/sdl_renderer.h"
#include "platform/text.h"
#include "playfield/letter_wheel.h"
#include "playfield/ui_animation.h"
#include "playfield/word_board_grid.h"
#include "shell/screen_manager.h"

namespace brenvik {
namespace {
namespace fs = std::filesystem;


struct LevelRef {
    int pack = 0, category = 0, level = 0;
};

// The game scene in a headless engine, built once for every benchmark of this program.
class Game {
  public:
    static Game& Shared() {
        static Game game;
        return game;
    }

    Engine& engine() { return *engine_; }
    Scene& scene() { return *engine_->scene(); }
    GameController& controller() { return *GameController::Instance(); }
    LetterWheel& wheel() { return *scene().FindObjectOfType<LetterWheel>(); }
    WordBoardGrid& grid() { return *scene().FindObjectOfType<WordBoardGrid>(); }
    bool ok() const { return ok_; }
    // Objects of the scene as built, showing the first level, before any other level ran.
    size_t freshObjects() const { return freshObjects_; }

    // Every level of the catalogue, in play order.
    std::vector<LevelRef> Levels() {
        std::vector<LevelRef> out;
        auto& packs = controller().packInfos;
        for (int p = 0; p < static_cast<int>(packs.size()); ++p)
            for (int c = 0; c < static_cast<int>(packs[p].categoryInfos.size()); ++c)
                for (int l = 0; l < static_cast<int>(packs[p].categoryInfos[c].LevelDatas.size());
                     ++l)
                    out.push_back({p, c, l});
        return out;
    }
    LevelData& Data(const LevelRef& r) {
        return controller().packInfos[r.pack].categoryInfos[r.category].LevelDatas[r.level];
    }
    // The level with the most board cells (then the most words): the heaviest screen.
    LevelRef Largest() {
        LevelRef best;
        long bestScore = -1;
        for (const LevelRef& r : Levels()) {
            LevelData& d = Data(r);
            long score = static_cast<long>(d.BoardRows()) * d.BoardCols() * 100 +
                         static_cast<long>(d.Words().size());
            if (score > bestScore) {
                bestScore = score;
                best = r;
            }
        }
        return best;
    }

    // Starts the level afresh: no found words, no hints.
    void Restart(const LevelRef& r) {
        if (auto save = controller().GetLevelSaveData(Data(r).Id())) save->Reset(Data(r));
        controller().StartLevel(r.pack, r.category, r.level);
    }

    Vector2 LetterPixel(LetterUI& letter) {
        RectTransform& rect = letter.transform();
        return engine_->mapping().CanvasToScreen(rect.WorldMatrix().Apply(rect.rect().center()));
    }

    // Screen pixels of the wheel letters that spell word, as a finger would visit them.
    std::vector<Vector2> Path(const std::string& word) {
        RunLayout(scene());
        std::vector<LetterUI*> used;
        std::vector<Vector2> points;
        for (char ch : word)
            for (LetterUI* l : wheel().letterUIs)
                if (l->Letter() == std::string(1, ch) &&
                    std::find(used.begin(), used.end(), l) == used.end()) {
                    used.push_back(l);
                    points.push_back(LetterPixel(*l));
                    break;
                }
        return points;
    }

    // Spells word through the wheel's pointer input, as the driver's `spell` does.
    void Spell(const std::string& word) {
        std::vector<Vector2> points = Path(word);
        if (points.empty()) return;
        engine_->PointerDown(points[0]);
        for (size_t i = 1; i < points.size(); ++i) engine_->PointerMove(points[i]);
        engine_->PointerUp(points.back());
    }

  private:
    Game() : game_({.name = "bench-playfield"}), engine_(&game_.engine()) {
        if (!game_.ok()) return;
        engine_->StepFixed();
        // The play field is measured where the player sees it: on the shown "game" screen.
        if (ScreenManager* screens = ScreenManager::Instance()) screens->Show("game", false, true);
        freshObjects_ = scene().objectCount();
        ok_ = GameController::Instance() && scene().FindObjectOfType<LetterWheel>() &&
              !controller().packInfos.empty();
    }

    HeadlessGame game_;
    Engine* engine_;
    bool ok_ = false;
    size_t freshObjects_ = 0;
};

// A found word's letters pop in over 0.5 s (30 frames); a cycle times the frames inside it.
constexpr int kCycleFrames = 27;

// The longest target word of a level.
const WordData& LongestWord(LevelData& data) {
    return *std::max_element(
        data.Words().begin(), data.Words().end(),
        [](const WordData& a, const WordData& b) { return a.Word.size() < b.Word.size(); });
}

// Whether a letter of the word's cells is still popping in.
bool WordAnimating(Game& g, const WordData& word) {
    for (WordBoardCell* cell : g.grid().GetWordGridCells(word))
        if (cell->letterText)
            if (UIAnimation* a = UIAnimation::GetAnimation(cell->letterText->gameObject(),
                                                           UIAnimation::Type::ScaleX))
                if (a->IsPlaying()) return true;
    return false;
}

// Arg 1: the frame as the game draws it in software (only the damaged rectangles); arg 2:
// the same frame redrawn in full; arg 0: update and layout only.
void BM_DragFrameWithFoundWordAnimating(benchmark::State& state) {
    Game& g = Game::Shared();
    if (!g.ok()) {
        state.SkipWithError("the game scene could not be built");
        return;
    }
    const bool draw = state.range(0) != 0;
    const bool full = state.range(0) == 2;
    g.engine().SetDrawEveryFrame(draw && !full);
    double damagedShare = 0;
    LevelRef level = g.Largest();
    LevelData& data = g.Data(level);
    const WordData& word = LongestWord(data);

    // The finger goes round the wheel's letters, stopping between them too.
    std::vector<Vector2> round;
    int frame = 0, cycles = 0, animatingAtEnd = 0, selectedAtEnd = 0;
    auto startCycle = [&] {
        // Restarting drops the wheel's selection, so the release that follows spells nothing.
        g.Restart(level);
        g.engine().PointerUp(round.empty() ? Vector2{} : round[0]);
        g.engine().StepFixed();  // the new board's first layout and meshes, not part of a drag
        g.Spell(word.Word);
        round.clear();
        std::vector<Vector2> letters = g.Path(data.Letters());
        for (size_t i = 0; i < letters.size(); ++i) {
            Vector2 a = letters[i], b = letters[(i + 1) % letters.size()];
            round.push_back(a);
            round.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
        }
        g.engine().PointerDown(round[0]);
        frame = 0;
    };
    startCycle();
    for (auto _ : state) {
        if (frame == kCycleFrames) {
            state.PauseTiming();
            animatingAtEnd += WordAnimating(g, word) ? 1 : 0;
            selectedAtEnd += static_cast<int>(g.wheel().selectedLetterUIs.size());
            ++cycles;
            startCycle();
            state.ResumeTiming();
        }
        g.engine().PointerMove(round[static_cast<size_t>(frame) % round.size()]);
        g.engine().StepFixed();
        if (full) g.engine().DrawFull();
        if (draw && !full) {
            long long px = 0;
            for (const PixelRect& r : g.engine().lastDamage()) px += static_cast<long long>(r.width) * r.height;
            damagedShare += static_cast<double>(px) / (1080.0 * 1920.0);
        }
        ++frame;
    }
    g.engine().PointerUp(round[0]);
    g.engine().SetDrawEveryFrame(true);

    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["board_cells"] = static_cast<double>(data.BoardRows() * data.BoardCols());
    state.counters["word_letters"] = static_cast<double>(word.Word.size());
    state.counters["wheel_letters"] = static_cast<double>(data.Letters().size());
    // Share of the cycles whose word was still popping in on their last timed frame (1: the
    // animation ran through every timed frame).
    state.counters["animating"] = cycles ? static_cast<double>(animatingAtEnd) / cycles : 0;
    // Letters the drag had selected by then, on average (every letter: the drag went round).
    state.counters["selected"] = cycles ? static_cast<double>(selectedAtEnd) / cycles : 0;
    if (draw && !full) state.counters["damaged_share"] = damagedShare / static_cast<double>(state.iterations());
    if (draw && g.engine().renderer()) {
        state.counters["meshes"] = g.engine().renderer()->meshesDrawn();
        state.counters["vertices"] = g.engine().renderer()->verticesDrawn();
    }
    state.SetLabel(data.Id() + (full ? " full redraw" : draw ? " damage regions" : " update+layout"));
}
// A drawn frame takes tens of milliseconds: a fixed three cycles keep the run short.
// Repeated, with the fastest repetition reported too: other work on a shared machine only
// ever adds time.
BENCHMARK(BM_DragFrameWithFoundWordAnimating)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("draw")
    ->Iterations(3 * kCycleFrames + 1)
    ->Repetitions(5)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrameWithFoundWordAnimating)
    ->Arg(0)
    ->ArgName("draw")
    ->Unit(benchmark::kMillisecond);

// Starting the next level and the frame that shows it (update and layout), cycling through
// every level of the catalogue after each has been played once.
void BM_LevelSwitch(benchmark::State& state) {
    Game& g = Game::Shared();
    if (!g.ok()) {
        state.SkipWithError("the game scene could not be built");
        return;
    }
    g.engine().SetDrawEveryFrame(false);
    std::vector<LevelRef> levels = g.Levels();
    for (const LevelRef& r : levels) {  // the pools grow to the largest level
        g.controller().StartLevel(r.pack, r.category, r.level);
        g.engine().StepFixed();
    }
    const size_t before = g.scene().objectCount();
    size_t next = 0;
    for (auto _ : state) {
        const LevelRef& r = levels[next];
        next = (next + 1) % levels.size();
        g.controller().StartLevel(r.pack, r.category, r.level);
        g.engine().StepFixed();
    }
    const size_t after = g.scene().objectCount();
    g.engine().SetDrawEveryFrame(true);
    // The game keeps an outbox of analytics events; a switch adds one.
    g.controller().TakeEvents();

    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["objects_fresh_scene"] = static_cast<double>(g.freshObjects());
    state.counters["objects_before"] = static_cast<double>(before);
    state.counters["objects_after"] = static_cast<double>(after);
    state.counters["objects_made"] = static_cast<double>(after) - static_cast<double>(before);
}
BENCHMARK(BM_LevelSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brenvik

BENCHMARK_MAIN();
