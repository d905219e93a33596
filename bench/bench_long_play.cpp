// Long play: the shipped game played level after level through the headless driver, as a
// player would (spell every target, dismiss the share panel, take the next level from the
// level-complete popup), with the resident memory, the cost of an idle frame's update (no
// input, no drawing) and of an idle frame drawn in full after 10, 100, 300 and 1,000 levels.
// Pooled objects that are idle cost nothing per frame, pools give back what they have not used
// for a while and pictures are kept only while shown (and a few besides), so no figure should
// follow the number of levels played or the largest level seen. The levels are played without
// drawing, which would only make the run slower.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/game_scene.h"
#include "app/headless_game.h"
#include "app/script_driver.h"
#include "core/game_controller.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace brenvik {
namespace {

// Bytes the allocator has handed out and not had back (RSS also counts what it keeps free).
double HeapInUseMegabytes() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int Run() {
    int status = 0;
    {
        HeadlessGame game({.name = "bench-long"});
        if (!game.ok()) {
            std::fprintf(stderr, "%s\n", game.error().c_str());
            return 1;
        }
        Engine& engine = game.engine();
        engine.SetDrawEveryFrame(false);
        ScriptDriver driver(engine);
        RegisterGameSceneCommands(driver);
        driver.SetFrameBudget(1LL << 40);
        std::ostringstream out;
        auto run = [&](const std::string& line) {
            out.str("");
            return driver.Execute(line, out);
        };
        run("tick 0.1");
        run("play");  // from the home screen
        run("tick 0.6");

        std::printf("%8s %8s %10s %10s %16s %16s %10s %12s\n", "levels", "at level", "RSS MB", "heap MB",
                    "update ms/frame", "drawn ms/frame", "objects", "live comps");
        int played = 0;
        for (int checkpoint : {10, 100, 300, 1000}) {
            for (; played < checkpoint; ++played) {
                GameController* gc = GameController::Instance();
                if (!gc || !gc->CurrentActiveLevel) {
                    status = 1;
                    break;
                }
                // Held, so that a new level cannot take its place in memory.
                std::shared_ptr<ActiveLevel> level = gc->CurrentActiveLevel;
                for (const WordData& w : gc->CurrentActiveLevel->levelData->Words()) {
                    run("select " + w.Word);
                    run("tick 0.05");
                }
                run("tick 2.5");           // the board's wave, then the share panel's buttons
                run("tap DismissBtn");     // the share panel: not now
                run("tick 2");             // the level-complete popup counts up
                run("tap NextLevelButton");
                run("tick 0.6");
                // After the last level the catalogue is replayed from the start.
                if (GameController::Instance()->CurrentActiveLevel == level) run("start 0 0 0");
                run("tick 0.1");
            }
            if (status) break;
            // An idle frame: the board shown, nothing moving.
            run("tick 2");
            constexpr int kFrames = 300, kDrawn = 60;
            const double step = engine.clock().fixedStep();
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kFrames; ++i) engine.Step(step);
            auto drawStart = std::chrono::steady_clock::now();
            for (int i = 0; i < kDrawn; ++i) {
                engine.Step(step);
                engine.DrawFull();
            }
            auto end = std::chrono::steady_clock::now();
            double updateMs = std::chrono::duration<double, std::milli>(drawStart - start).count() / kFrames;
            double drawnMs = std::chrono::duration<double, std::milli>(end - drawStart).count() / kDrawn;
            Scene& scene = *engine.scene();
            GameController* gc = GameController::Instance();
            const int at = gc && gc->CurrentActiveLevel && gc->CurrentActiveLevel->levelData
                               ? gc->CurrentActiveLevel->levelData->GameLevelNumber
                               : 0;
            std::printf("%8d %8d %10.1f %10.1f %16.4f %16.3f %10zu %12zu\n", played, at, ResidentMegabytes(),
                        HeapInUseMegabytes(), updateMs, drawnMs, scene.objectCount(), scene.liveComponentCount());
            std::fflush(stdout);
        }
    }
    return status;
}

}  // namespace
}  // namespace brenvik

int main() { return brenvik::Run(); }
