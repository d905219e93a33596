// The settings file, read from disk and written back.
// seeds: tests/fixtures/fuzz_seeds/settings
#include "fuzz_support.h"
#include "platform/settings_store.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::filesystem::path dir = fuzz::FreshFolder("settings");
    fuzz::WriteInput(dir / "settings.json", data, size);
    SettingsStore store(dir / "settings.json");
    store.GetInt("software", 0);
    store.SetString("country", store.GetString("country", "NO"));
    return 0;
}
