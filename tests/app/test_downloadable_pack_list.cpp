// The "specialpacks" entries in the real game scene: what each shows of the pack on the device,
// a download's progress, one that fails while another runs, and an archive that arrives after
// the player left.
#include <openssl/evp.h>

#include "online/sign_in.h"
#include "online/downloadable_packs.h"
#include "online/sql_manager.h"
#include "online/zip_builder.h"
#include "platform/file_util.h"
#include "platform/image.h"
#include "shell/downloadable_pack_list_view.h"
#include "shell_harness.h"

namespace brenvik::test {
namespace {
namespace fs = std::filesystem;

// Plays the downloader's part by hand: the tests set the SpecialPacks fields or call its unpacking
// step themselves, then step the scene and read what the entries show. The fixture fills the shop
// table before it opens the list screen, so the entries come from known rows. One fixture folder
// serves as the picture, as the unpacked pack and as the contents of the zip, so both tests end at
// the same three levels.
fs::path SeaLife() { return fs::path(BRENVIK_FIXTURES) / "online" / "sealife"; }

// EVP_EncodeBlock writes four characters for every three input bytes begun, plus a closing NUL.
// Four bytes need 4 * ((4 + 2) / 3) + 1 = 9 places; the call returns 8, and the resize cuts off
// the NUL.
std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

struct SpecialPackList : ShellScene {
    void SetUp() override {
        ShellScene::SetUp();
        const std::string picture = Base64(*ReadFile(SeaLife() / "sea.png"));
        // The "C" row stands between the two "S" rows on purpose of order: "Odd Picture" is the
        // third row but must become entry 1, so an index taken from the table instead of the
        // filtered list would show up.
        for (auto [name, type, image] : {std::tuple{"Sea Life", "S", picture}, std::tuple{"Coins", "C", picture},
                                         std::tuple{"Odd Picture", "S", std::string("bm90IGEgcGljdHVyZQ==")}})
            ASSERT_TRUE(SqlManager::insertShopData(1, name, "a pack", image, type, "0", "3", "", "2026-01-01 10:00:00",
                                                   "2026-01-01 10:00:00"));
        SignIn::isLoggedIn = true;  // opening a pack needs a signed-in player
        screens().Show("specialpacks");
        Seconds(0.5);
    }
    void TearDown() override {
        // The flag is static and outlives the fixture; left set, it would leak into tests that run
        // later in the same process.
        SignIn::isLoggedIn = false;
        ShellScene::TearDown();
    }
    SpecialPacks& packs() { return *SpecialPacks::Instance(); }
    std::vector<std::string> Statuses() { return SpecialPackListView::Instance()->StatusTexts(); }
    GameObject* Entry(const std::string& name) {
        for (GameObject* e : engine->scene()->FindGameObjectsWithTag("Special"))
            if (e->name() == name) return e;
        return nullptr;
    }
    // Creates the "sealife" folder but not its parents, so the packs directory must exist before
    // the call.
    void Unpack() { fs::copy(SeaLife(), SpecialPacks::SpecialPacksDirectoryPath() / "sealife", fs::copy_options::recursive); }
};

TEST_F(SpecialPackList, EntriesShowTheDownloadAsItGoesAndTheLevelsOnceUnpacked) {
    Json s = State();
    EXPECT_EQ(s["specialPacks"], Json::array({"Sea Life", "Odd Picture"})) << "packs only, in table order";
    EXPECT_EQ(s["specialPackList"][0]["picture"], true);
    EXPECT_EQ(s["specialPackList"][1]["picture"], false) << "listed without the picture that does not decode";
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Tap to download", "Tap to download"}));

    // The archive of the first pack on its way.
    fs::create_directories(SpecialPacks::SpecialPacksDirectoryPath());
    auto progress = std::make_shared<TransferProgress>();
    progress->total = 200;
    progress->received = 80;
    packs().downloads["sealife"] = progress;
    Seconds(1.0 / 60);
    EXPECT_EQ(Statuses()[0], "Downloading 40%");
    ASSERT_TRUE(Entry("SpecialPack_0"));
    GameObject* bar = Entry("SpecialPack_0")->Find("DownloadBar");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FLOAT_EQ(bar->Find("Fill")->GetComponent<Image>()->fillAmount, 0.4f);
    EXPECT_EQ(Statuses()[1], "Tap to download");

    // Another pack downloads meanwhile; here it fails at once (no network), and its entry says so.
    ASSERT_TRUE(Run("tap SpecialPack_1"));
    Seconds(0.1);
    EXPECT_EQ(screens().CurrentScreenId(), "specialpacks");
    EXPECT_EQ(Statuses()[0], "Downloading 40%");
    EXPECT_EQ(Statuses()[1], "Download failed. Tap to try again.");
    EXPECT_EQ(State()["specialPackList"][1]["status"], "Download failed. Tap to try again.");

    // Unpacked: the entry tells its levels, and a tap opens them.
    Unpack();
    packs().downloads.erase("sealife");
    ++packs().packChanges;
    Seconds(1.0 / 60);
    EXPECT_EQ(Statuses()[0], "3 levels");
    EXPECT_FALSE(bar->activeSelf());
    ASSERT_TRUE(Run("tap SpecialPack_0"));
    Seconds(0.5);
    s = State();
    EXPECT_EQ(s["screen"], "level");
    EXPECT_EQ(s["topBar"]["category"], "Sea Life");
    ASSERT_EQ(s["levels"].size(), 3u);
    EXPECT_EQ(s["levels"][0]["locked"], false);
    EXPECT_EQ(s["levels"][1]["locked"], true);
}

TEST_F(SpecialPackList, AnArchiveThatArrivesAfterThePlayerLeftIsKeptButNotOpened) {
    screens().Home();
    Seconds(0.5);
    std::vector<ZipEntry> entries;
    for (const char* file : {"1.json", "2.json", "3.json", "colour.txt", "sea.png"})
        entries.push_back({std::string("sealife/") + file, *ReadFile(SeaLife() / file)});
    packs().speciPackName = "sealife";
    fs::create_directories(SpecialPacks::SpecialPacksDirectoryPath());
    ASSERT_TRUE(WriteZip(packs().SpecialPackZipFile(), entries));
    packs().decompressProcess();
    Seconds(0.5);
    EXPECT_EQ(screens().CurrentScreenId(), "main");
    EXPECT_TRUE(fs::is_directory(SpecialPacks::SpecialPacksDirectoryPath() / "sealife"));
    screens().Show("specialpacks");
    Seconds(0.5);
    EXPECT_EQ(Statuses()[0], "3 levels");

    // A folder that no longer opens is removed by the tap, and its entry offers the download.
    fs::remove(SpecialPacks::SpecialPacksDirectoryPath() / "sealife" / "sea.png");
    ASSERT_TRUE(Run("tap SpecialPack_0"));
    Seconds(0.1);
    EXPECT_EQ(screens().CurrentScreenId(), "specialpacks");
    EXPECT_EQ(Statuses()[0], "Tap to download");
}

}  // namespace
}  // namespace brenvik::test
