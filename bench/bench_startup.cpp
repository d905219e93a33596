// Start-up on the content the game ships (the 6,000-level catalogue, the built dictionary) with
// a fresh data folder: the game controller's whole creation sequence, and the memory it keeps.
// "cold" is the first start (no level checks kept in the cache folder yet), "warm" a later one
// with the content unchanged, which takes every level file on the verdict the first one kept.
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

struct StartFigures {
    int levels = 0;
    size_t entries = 0;
};

// One start of the game controller on the shipped content; data is the data folder.
StartFigures StartOnce(const fs::path& data, const fs::path& cache) {
    const AssetRoots roots{BRENVIK_SOURCE_ASSETS, BRENVIK_BUILD_ASSETS};
    Scene scene("Main_Grid");
    scene.CreateObject("SaveManager").AddComponent<SaveManager>(data);
    GameObject& obj = scene.CreateObject("GameController");
    obj.SetActive(false);
    GameController& gc = obj.AddComponent<GameController>();
    gc.assetRoots = roots;
    gc.levelCheckRecord = cache / "level-checks.txt";
    gc.randomSeed = 1;
    obj.SetActive(true);
    benchmark::DoNotOptimize(gc.NextLevelIndex());
    StartFigures figures;
    figures.levels = CountLevels(gc);
    for (ExtraFileArr& file : gc.ExtraWordFileArr)
        if (!file.wordDatas.empty()) figures.entries += file.wordDatas.front().size();
    return figures;
}

void FreshDataFolder(const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    GameController::ResetClassWideValues();
}

void BM_ShippedContentStartUp(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Warning);
    const bool warm = state.range(0) != 0;
    const fs::path data = fs::temp_directory_path() / ("brenvik-bench-startup-" + std::to_string(getpid()));
    const fs::path cache = data.string() + "-cache";
    fs::remove_all(cache);
    if (warm) {  // the first start, which keeps the checks the timed ones reuse
        FreshDataFolder(data);
        StartOnce(data, cache);
    }
    double kept = -1;
    StartFigures figures;
    for (auto _ : state) {
        state.PauseTiming();
        FreshDataFolder(data);
        if (!warm) fs::remove_all(cache);
        const double before = ResidentMb();
        state.ResumeTiming();
        figures = StartOnce(data, cache);  // the scene is cleared as it goes out of scope
        state.PauseTiming();
        if (kept < 0) kept = ResidentMb() - before;
        state.ResumeTiming();
    }
    fs::remove_all(data);
    fs::remove_all(cache);
    state.counters["levels"] = figures.levels;
    state.counters["dictionary"] = static_cast<double>(figures.entries);
    // What the first timed start added to the process (later ones reuse freed memory).
    if (!warm) state.counters["MB"] = kept;
}
BENCHMARK(BM_ShippedContentStartUp)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
