// The special-pack list as the game builds it: the catalogue rows of a "getGameParameters"
// answer stored in the SQLite table, read back as the list of type "S", each pack's picture
// decoded from Base64 and its name turned into a folder name, which is a plain name or none.
// seeds: tests/fixtures/fuzz_seeds/parameters
#include "fuzz_game.h"
#include "online/downloadable_packs.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    Engine* engine = fuzz::HeadlessGame();
    SpecialPacks* packs = SpecialPacks::Instance();
    if (!engine || !packs) return 0;
    fuzz::ApplyParametersAnswer(*engine, std::string(fuzz::Text(data, size)));
    packs->recallStartForRefres();
    for (const SpecialPacks::ListEntry& entry : packs->entries) {
        auto folder = SpecialPacks::FolderName(entry.row._itemName);
        if (!folder) continue;
        FUZZ_REQUIRE(!folder->empty() && folder->find('/') == std::string::npos && (*folder)[0] != '.');
        FUZZ_REQUIRE(!SpecialPacks::ShortName(*folder).empty());
    }
    fuzz::CloseWhatIsOpen(*engine);
    return 0;
}
