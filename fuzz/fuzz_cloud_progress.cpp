// The "getProgress" answer's object as the running game restores it: a position it takes lies
// inside the catalogue (or marks every level done), and the coins never go negative.
// seeds: tests/fixtures/fuzz_seeds/cloud
#include "core/game_controller.h"
#include "fuzz_game.h"
#include "online/cloud_progress.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    Engine* engine = fuzz::HeadlessGame();
    CloudProgress* cloud = CloudProgress::Instance();
    GameController* gc = GameController::Instance();
    if (!engine || !cloud || !gc) return 0;
    // Every input starts from the first level, so that any position can be further on.
    gc->SetPosition({});
    // A taken position is a level of the catalogue, or the one past the last when all are done.
    if (cloud->Restore(std::string(fuzz::Text(data, size))) == CloudProgress::Outcome::Taken)
        FUZZ_REQUIRE(gc->LastLevelCompleted() ||
                     gc->GetLevelData(gc->NextPackIndex(), gc->NextCategoryIndex(), gc->NextLevelIndex()) !=
                         nullptr);
    FUZZ_REQUIRE(gc->Coins() >= 0);
    fuzz::Frames(*engine, 1);
    return 0;
}
