// The save file as the game loads it at start: the save manager reads it (keeping a broken one
// aside), the game controller applies its record, and the result is written back.
// seeds: tests/fixtures/fuzz_seeds/save
#include "core/game_controller.h"
#include "core/save_manager.h"
#include "fuzz_support.h"
#include "platform/scene.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::filesystem::path dir = fuzz::FreshFolder("save");
    fuzz::WriteInput(dir / "save.json", data, size);
    {
        GameController::ResetClassWideValues();
        Scene scene("Main_Grid");
        SaveManager& sm = scene.CreateObject("SaveManager").AddComponent<SaveManager>(dir);
        GameObject& obj = scene.CreateObject("GameController");
        obj.SetActive(false);
        GameController& gc = obj.AddComponent<GameController>();
        gc.dataFolder = dir;
        obj.SetActive(true);  // registers, loads the save
        FUZZ_REQUIRE(gc.Coins() >= 0 && gc.GamePoints() >= 0);
        sm.Save();
        scene.Clear();
    }
    return 0;
}
