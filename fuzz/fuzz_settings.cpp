// The settings file, read from disk and written back.
// seeds: tests/fixtures/fuzz_seeds/settings
#include <fstream>

#include "fuzz_support.h"
#include "platform/settings_store.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::filesystem::path dir = fuzz::ScratchFolder() / "settings";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    SettingsStore store(dir / "settings.json");
    store.GetInt("software", 0);
    store.SetString("country", store.GetString("country", "NO"));
    return 0;
}
