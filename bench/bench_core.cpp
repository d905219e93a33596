// Game core start-up and judging on a large generated catalogue: 1,000 levels, a
// 100,000-word dictionary and a save file with 1,000 level states.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/catalogue.h"
#include "core/game_controller.h"
#include "core/json_writer.h"
#include "core/save_manager.h"
#include "core/word_judging.h"
#include "platform/file_util.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace fs = std::filesystem;
using namespace brenvik;

namespace {

// Generates one set of game files under the temporary directory and times five steps against it:
// building the catalogue, building the dictionary, loading the save, starting the whole
// controller, and judging a word. The benchmarks reach the files through Content(), which creates
// them on first use and shares them from then on. Because they are shared, a benchmark must leave
// them as generated: the start-up benchmark drops its SaveManager before clearing the scene, and
// the handler benchmark saves to a directory of its own.
constexpr int kPacks = 10, kCategories = 10, kLevels = 10;  // 1,000 levels
constexpr int kWords = 100000;

struct BigContent {
    fs::path root;
    fs::path data;
    std::vector<std::string> dictionaryWords;

    BigContent() {
        // The fixed seed gives the same words, and the same directory name, on every run, so
        // timings can be compared between runs.
        std::mt19937 rng(42);
        root = fs::temp_directory_path() / ("brenvik-bench-" + std::to_string(rng()));
        data = root / "data";
        fs::create_directories(root / "levels");
        fs::create_directories(root / "dictionary");
        fs::create_directories(data);

        // Dictionary: 100,000 words spread over 26 files by first letter.
        std::vector<std::string> perLetter(26);
        for (int i = 0; i < kWords; ++i) {
            std::string w;
            // Lengths run from 3 to 8 letters, as rng() % 6 gives 0 to 5. Repeated words are kept:
            // about a sixth of the draws have three letters, and only 17,576 such words exist.
            int len = 3 + static_cast<int>(rng() % 6);
            for (int k = 0; k < len; ++k) w.push_back(static_cast<char>('a' + rng() % 26));
            dictionaryWords.push_back(w);
            // The first letter picks the file: "cab" goes to index 2, later c.txt, as the line
            // "cab|meaning of cab in a few words".
            perLetter[w[0] - 'a'] += w + "|meaning of " + w + " in a few words\n";
        }
        Json dict = Json::array();
        for (int l = 0; l < 26; ++l) {
            std::string letter(1, static_cast<char>('a' + l));
            WriteFileAtomic(root / "dictionary" / (letter + ".txt"), perLetter[l]);
            // Paths in the catalogue are relative to root, which the benchmarks pass as the asset
            // root.
            dict.push_back({{"letterTxt", letter}, {"file", "dictionary/" + letter + ".txt"}});
        }

        // Levels: a 5x5 grid, two words across and two down, each.
        Json packs = Json::array();
        Json saveLevels = Json::array();
        int n = 0;
        for (int p = 0; p < kPacks; ++p) {
            Json cats = Json::array();
            for (int c = 0; c < kCategories; ++c) {
                Json files = Json::array();
                // n is not reset between categories or packs, so ids stay unique: pack 3, category
                // 4, level 5 is lvl-345.
                for (int k = 0; k < kLevels; ++k, ++n) {
                    std::string id = "lvl-" + std::to_string(n);
                    std::string file = "levels/" + id + ".json";
                    Json level = {{"id", id}, {"type", 0}, {"letters", "abcde"},
                                  {"rowCount", 5}, {"colCount", 5}, {"words", Json::array()}};
                    // These arrays run in parallel: entry 1 places "bcd" horizontally from row 2,
                    // column 1.
                    const char* words[] = {"abcde", "bcd", "eab", "dcbae"};
                    int rows[] = {0, 2, 0, 0}, cols[] = {0, 1, 0, 4};
                    bool vertical[] = {false, false, true, true};
                    for (int w = 0; w < 4; ++w)
                        level["words"].push_back({{"word", words[w]}, {"vertical", vertical[w]},
                                                  {"rowIndex", rows[w]}, {"colIndex", cols[w]},
                                                  {"coinIndices", Json::array({0})}});
                    WriteFileAtomic(root / file, ConvertToJsonString(level));
                    files.push_back(file);

                    // The saved state is made from the same JSON as the level file, so the two
                    // agree on id and words.
                    LevelData data(ConvertToJsonString(level));
                    LevelSaveData state(data);
                    // "bcd" is one of the four words on the board; "ace" is not, though the
                    // level's letters spell it.
                    state.foundWords = {"bcd", "ace"};
                    // Levels 0 to 989 are completed, which leaves the last category of the last
                    // pack open, so the progress position lies near the end of the catalogue.
                    state.completed = n < 990;
                    saveLevels.push_back({{"id", id}, {"data", state.Save()}});
                }
                cats.push_back({{"displayName", "c"}, {"coinsAwarded", 10}, {"levelFiles", files}});
            }
            packs.push_back({{"packName", "p"}, {"color", "#FFFFFF"}, {"categories", cats}});
        }
        Json catalogue = {{"packs", packs}, {"specialPacks", Json::array()}, {"dictionary", dict}};
        WriteFileAtomic(root / "catalogue.json", ConvertToJsonString(catalogue));
        Json save = {{"save", {{"levels", saveLevels}, {"coins", 500}, {"game_points", 1234},
                               {"num_levels_till_ad_shown", 2}}}};
        WriteFileAtomic(data / "save.json", ConvertToJsonString(save));
    }
    // Takes the error_code overload because a filesystem exception leaving a destructor would end
    // the program.
    ~BigContent() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

BigContent& Content() {
    static BigContent content;
    return content;
}

// BENCHMARK_MAIN supplies main, so each benchmark calls this itself; the static's initialiser sets
// the level only once.
void Quiet() {
    static bool once = [] {
        Log::SetMinimumLevel(LogLevel::Warning);
        return true;
    }();
    (void)once;
}

void BM_BuildCatalogue(benchmark::State& state) {
    Quiet();
    AssetRoots roots{Content().root};
    for (auto _ : state) {
        auto config = LoadCatalogueConfig(roots);
        // The callback supplies the text of each level file by its catalogue path.
        CreateCategoryLevelDatas(config->packInfos,
                                 [&](const std::string& p) { return ReadAsset(roots, p); });
        benchmark::DoNotOptimize(config->packInfos.back().categoryInfos.back().LevelDatas.size());
    }
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

void BM_BuildDictionaryAndIndex(benchmark::State& state) {
    Quiet();
    AssetRoots roots{Content().root};
    auto config = LoadCatalogueConfig(roots);
    for (auto _ : state) {
        std::vector<ExtraFileArr> files = config->ExtraWordFileArr;
        CreateWordAndMeaningDatas(files, roots);
        benchmark::DoNotOptimize(files.front().wordDatas.front().size());
    }
}
BENCHMARK(BM_BuildDictionaryAndIndex)->Unit(benchmark::kMillisecond);

void BM_LoadSaveWith1000Levels(benchmark::State& state) {
    Quiet();
    // Read once outside the loop, so that only parsing and building the states are timed.
    std::string text = *ReadFile(Content().data / "save.json");
    for (auto _ : state) {
        Json doc = *JsonReader::Parse(text);
        LevelSaveTable table;
        for (const Json& e : JsonReader::Arr(doc["save"], "levels"))
            table.Set(JsonReader::Str(e, "id"),
                      std::make_shared<LevelSaveData>(JsonReader::Obj(e, "data")));
        benchmark::DoNotOptimize(table.size());
    }
}
BENCHMARK(BM_LoadSaveWith1000Levels)->Unit(benchmark::kMillisecond);

// The whole creation sequence of the game controller: catalogue, dictionary and index, the
// save file with 1,000 level states (and their meanings), the progress position.
void BM_GameControllerStartUp(benchmark::State& state) {
    Quiet();
    for (auto _ : state) {
        GameController::ResetClassWideValues();
        Scene scene("Main_Grid");
        scene.CreateObject("SaveManager").AddComponent<SaveManager>(Content().data);
        GameObject& obj = scene.CreateObject("GameController");
        obj.SetActive(false);
        GameController& gc = obj.AddComponent<GameController>();
        gc.assetRoots = {Content().root};
        gc.randomSeed = 1;
        obj.SetActive(true);
        benchmark::DoNotOptimize(gc.NextLevelIndex());
        state.PauseTiming();
        state.counters["levelStates"] = static_cast<double>(gc.levelSaveDatas().size());
        state.counters["meanings"] = static_cast<double>(GameController::wordAndMeaningArr().size());
        // Keep the save file as generated: the end-of-scene save would rewrite it.
        scene.Find("SaveManager")->SetActive(false);
        GameObject::Destroy(scene.Find("SaveManager"));
        scene.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameControllerStartUp)->Unit(benchmark::kMillisecond);

// Judging one word against a level and the 100,000-word dictionary (no state change).
void BM_JudgeOneWord(benchmark::State& state) {
    Quiet();
    AssetRoots roots{Content().root};
    auto config = LoadCatalogueConfig(roots);
    // Must come before the Dictionary is built, since it fills the word lists the Dictionary is
    // given.
    CreateWordAndMeaningDatas(config->ExtraWordFileArr, roots);
    Dictionary dictionary(config->ExtraWordFileArr);
    LevelData level(*ReadAsset(roots, "levels/lvl-0.json"));
    LevelSaveData saved(level);
    const auto& words = Content().dictionaryWords;
    size_t i = 0;
    for (auto _ : state) {
        // Walks the generated words in order and wraps to the first after 100,000, so the result
        // is an average over many words rather than one repeated lookup.
        WordJudgement j = JudgeWord(level, saved, dictionary, words[i++ % words.size()]);
        benchmark::DoNotOptimize(j.entry);
    }
}
BENCHMARK(BM_JudgeOneWord);

// The same through the game controller's handler, for a word that is not a word (nothing is
// recorded, so every iteration does the same work).
void BM_OnWordSelectedInvalid(benchmark::State& state) {
    Quiet();
    GameController::ResetClassWideValues();
    // A separate save directory keeps the generated save.json untouched; being under root, it is
    // removed with the rest.
    fs::path data = Content().root / "judge-data";
    Scene scene("Main_Grid");
    scene.CreateObject("SaveManager").AddComponent<SaveManager>(data);
    GameObject& obj = scene.CreateObject("GameController");
    obj.SetActive(false);
    GameController& gc = obj.AddComponent<GameController>();
    gc.assetRoots = {Content().root};
    obj.SetActive(true);
    gc.StartLevel(0, 0, 0);
    for (auto _ : state) gc.OnWordSelected("qzxqzx");
    scene.Clear();
}
BENCHMARK(BM_OnWordSelectedInvalid);

}  // namespace

BENCHMARK_MAIN();
