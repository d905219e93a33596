// Start-up on the content the game ships (the 6,000-level catalogue, the built dictionary) with
// a fresh data folder: the game controller's whole creation sequence, and the memory it keeps.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/game_controller.h"
#include "core/save_manager.h"
#include "platform/asset_paths.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace fs = std::filesystem;
using namespace brenvik;

namespace {

// Resident memory of this process in MB.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The first two fields of statm are total and resident size, both counted in pages, so the
    // first is read only to reach the second. With 4096-byte pages, 25600 resident pages give 100
    // MB. If the read fails at once, the result is 0.
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

int CountLevels(GameController& gc) {
    int n = 0;
    for (const PackInfo& pack : gc.packInfos)
        for (const CategoryInfo& category : pack.categoryInfos) n += static_cast<int>(category.LevelDatas.size());
    return n;
}

void BM_ShippedContentStartUp(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Warning);
    const AssetRoots roots{BRENVIK_SOURCE_ASSETS, BRENVIK_BUILD_ASSETS};
    // The process id keeps two runs at the same time from deleting each other's folder.
    const fs::path data = fs::temp_directory_path() / ("brenvik-bench-startup-" + std::to_string(getpid()));
    // Below 0 means not measured yet.
    double kept = -1;
    int levels = 0;
    size_t entries = 0;
    for (auto _ : state) {
        // Emptying the folder and taking the memory baseline stay outside the measured time.
        state.PauseTiming();
        fs::remove_all(data);
        fs::create_directories(data);
        GameController::ResetClassWideValues();
        const double before = ResidentMb();
        state.ResumeTiming();
        {
            Scene scene("Main_Grid");
            scene.CreateObject("SaveManager").AddComponent<SaveManager>(data);
            GameObject& obj = scene.CreateObject("GameController");
            // Inactive while the component is added, so that the roots and the seed are set before
            // SetActive(true) below starts the controller.
            obj.SetActive(false);
            GameController& gc = obj.AddComponent<GameController>();
            gc.assetRoots = roots;
            gc.randomSeed = 1;
            obj.SetActive(true);
            benchmark::DoNotOptimize(gc.NextLevelIndex);
            // The clock stays stopped until the scene has left its scope, so neither the counting
            // nor the teardown is timed.
            state.PauseTiming();
            if (kept < 0) kept = ResidentMb() - before;
            levels = CountLevels(gc);
            // Starts again on each pass, or five passes would report five times the entries.
            entries = 0;
            for (ExtraFileArr& file : gc.ExtraWordFileArr)
                if (!file.wordDatas.empty()) entries += file.wordDatas.front().Words().size();
            scene.Clear();
        }
        state.ResumeTiming();
    }
    fs::remove_all(data);
    state.counters["levels"] = levels;
    state.counters["dictionary"] = static_cast<double>(entries);
    // What the first start added to the process (later ones reuse freed memory).
    state.counters["MB"] = kept;
}
BENCHMARK(BM_ShippedContentStartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
