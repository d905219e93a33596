// The "getGameParameters" answer as the running game applies it: prices, rewards and the ad
// interval, catalogue rows into the SQLite table, server messages shown at their three
// moments and dismissed. No price or reward below 0 is taken and the coins never go negative.
// seeds: tests/fixtures/fuzz_seeds/parameters
#include "core/game_controller.h"
#include "fuzz_game.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    Engine* engine = fuzz::HeadlessGame();
    GameController* gc = GameController::Instance();
    getMsgPopup* messages = getMsgPopup::Instance();
    if (!engine || !gc || !messages) return 0;
    fuzz::ApplyParametersAnswer(*engine, std::string(fuzz::Text(data, size)));
    FUZZ_REQUIRE(gc->Coins() >= 0);
    const GameController::Amounts& a = GameController::amounts();
    for (int amount : {a.coinCostPerHint, a.coinCostPerMultiHint, a.coinCostPerTargetHint, a.coinsToReward,
                       a.oneTimeRew, a.dailyRew, a.adFreq})
        FUZZ_REQUIRE(amount >= 0);
    messages->generatePopupforLevel();
    messages->catCompeltPopUp();
    fuzz::CloseWhatIsOpen(*engine);
    return 0;
}
