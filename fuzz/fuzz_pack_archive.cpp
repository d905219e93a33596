// A special pack's archive as the game unpacks and opens it: written where a download goes,
// unpacked (PackArchive refuses whatever would leave the pack's folder or fill the disk) and,
// when unpacked, opened as the pack's level list with its picture and colour. Nothing but the
// pack's folder may appear in the packs' folder, nothing inside it may be a link, and the
// archive is gone afterwards.
// seeds: tests/fixtures/fuzz_seeds/archive
#include "fuzz_game.h"
#include "online/downloadable_packs.h"
#include "platform/texture.h"

using namespace brenvik;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    Engine* engine = fuzz::HeadlessGame();
    SpecialPacks* packs = SpecialPacks::Instance();
    if (!engine || !packs) return 0;
    const fs::path parent = SpecialPacks::SpecialPacksDirectoryPath();
    std::error_code ec;
    fs::remove_all(parent, ec);
    fs::create_directories(parent);
    ClearTextureCache();  // the pack's picture is decoded afresh from each input
    packs->speciPackName = "pack";
    fuzz::WriteInput(packs->SpecialPackZipFile(), data, size);
    packs->decompressProcess();
    fuzz::Frames(*engine, 2);
    for (const fs::directory_entry& e : fs::directory_iterator(parent)) FUZZ_REQUIRE(e.path().filename() == "pack");
    if (fs::exists(parent / "pack"))
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(parent / "pack"))
            FUZZ_REQUIRE(!e.is_symlink());
    for (const fs::directory_entry& e : fs::directory_iterator(parent.parent_path()))
        FUZZ_REQUIRE(e.path() == parent || e.path().filename() == "DPuzz");
    fuzz::CloseWhatIsOpen(*engine);
    return 0;
}
