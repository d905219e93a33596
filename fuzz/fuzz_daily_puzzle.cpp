// Today's daily-puzzle file as the game finds it at start and plays it: read and checked, then,
// when it is a level, started from the daily-puzzle button and every target word spelled.
// seeds: assets/daily/001.json assets/daily/120.json assets/daily/365.json tests/fixtures/playfield_small/levels tests/fixtures/hostile/levels
#include "core/game_controller.h"
#include "fuzz_game.h"
#include "online/daily_puzzle.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    Engine* engine = fuzz::HeadlessGame();
    DailyPuzzle* daily = DailyPuzzle::Instance();
    if (!engine || !daily) return 0;
    std::filesystem::create_directories(DailyPuzzle::DialyPuzzleDirectoryPath());
    fuzz::WriteInput(daily->SaveFilePathGetFile(), data, size);
    daily->getJsonFile();  // today's file is present: read, no request
    if (daily->OnDailyPuzzleScreenPlayClicked()) {
        fuzz::Frames(*engine, 2);
        GameController* gc = GameController::Instance();
        if (gc && gc->CurrentActiveLevel())
            for (const WordData& w : gc->CurrentActiveLevel()->levelData->Words()) {
                gc->OnWordSelected(w.Word);
                fuzz::Frames(*engine, 1);
            }
        fuzz::Frames(*engine, 4, 0.5);  // what follows a completed board
    }
    fuzz::CloseWhatIsOpen(*engine);
    return 0;
}
