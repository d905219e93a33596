// The daily puzzle, special packs and server-message popups.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "online/credential.h"
#include "online_harness.h"
#include "platform/button.h"
#include "platform/file_util.h"
#include "zip_builder.h"

namespace brenvik {
namespace {
namespace fs = std::filesystem;

// Real levels from the small catalogue serve as the downloads, so they pass the game's own level
// parsing.
std::string Fixture(const std::string& level) {
    return *ReadFile(test::FixtureDir("core_small") / "levels" / level);
}

// A "getFile" that serves the files of a table by credential plaintext.
struct FileServer {
    std::mutex mutex;
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
    std::string slowFile;  // answered only after 1.5 s, while slow is set
    std::atomic<bool> slow{false};
    // The test's side reads and changes files and asked under the lock too: the answers reach
    // it through sockets, which order nothing as far as the thread sanitizer can tell. The
    // lock is held to the end of the statement that uses Files().
    struct LockedFiles {
        std::unique_lock<std::mutex> lock;
        std::map<std::string, std::string>& files;
        std::string& operator[](const std::string& name) { return files[name]; }
    };
    LockedFiles Files() { return {std::unique_lock(mutex), files}; }
    std::vector<std::string> Asked() {
        std::lock_guard lock(mutex);
        return asked;
    }
    void Serve(test::OnlineGame& g) {
        g.server.server.Get("/api/getFile", [this](const httplib::Request& req, httplib::Response& res) {
            std::string name = Helper::ReadCredential(req.get_header_value("cred"), test::kIvKey);
            if (slow && name == slowFile) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            std::lock_guard lock(mutex);
            asked.push_back(name);
            auto it = files.find(name);
            if (it == files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
    }
};

TEST(DailyPuzzle, DownloadedOncePerDayAndPlayedUnderItsOwnPack) {
    FileServer files;  // outlives the game's server threads
    test::OnlineGame g;
    files.Serve(g);
    g.StartOnline();
    OnlineClock::SetNowForTests(1798070400);  // 2026-12-24 00:00 UTC
    files.Files()["dp:20261224.json"] = Fixture("cats.json");
    // An old day's file is removed.
    WriteFileAtomic(DailyPuzzle::DialyPuzzleDirectoryPath() / "20261223.json", Fixture("one.json"));
    g.daily->getJsonFile();
    g.Drain();
    EXPECT_TRUE(g.daily->isDataExist);
    EXPECT_TRUE(fs::exists(DailyPuzzle::DialyPuzzleDirectoryPath() / "20261224.json"));
    EXPECT_FALSE(fs::exists(DailyPuzzle::DialyPuzzleDirectoryPath() / "20261223.json"));

    // A second start the same day reads the file and asks for nothing.
    g.daily->isDataExist = false;
    g.daily->getJsonFile();
    g.Drain();
    EXPECT_TRUE(g.daily->isDataExist);
    EXPECT_EQ(files.Asked(), std::vector<std::string>{"dp:20261224.json"});

    std::vector<std::string> screens;
    OnlineHooks::showScreen = [&screens](const std::string& s) { screens.push_back(s); };
    ASSERT_TRUE(g.daily->OnDailyPuzzleScreenPlayClicked());
    OnlineHooks::showScreen = nullptr;
    EXPECT_EQ(screens, std::vector<std::string>{"game"});
    EXPECT_TRUE(OnlineHooks::isSpecOrDaily);
    auto& level = *g.game->gc->CurrentActiveLevel();
    EXPECT_EQ(level.levelData->Id(), "h-cats");
    EXPECT_EQ(level.packInfo->packName, "puzzle");
    EXPECT_EQ(level.categoryInfo->displayName, "Crow");
    EXPECT_EQ(g.game->gc->eventOutbox().back(), (std::pair<std::string, std::string>{"level opened", "D"}));

    // A start the next day fetches a new file; an answer that is not a level is not kept.
    OnlineClock::SetNowForTests(1798070400 + 86400);
    files.Files()["dp:20261225.json"] = "<html>oops</html>";
    g.Build();
    g.daily->getJsonFile();
    g.Drain();
    EXPECT_FALSE(g.daily->isDataExist);
    EXPECT_TRUE(fs::is_empty(DailyPuzzle::DialyPuzzleDirectoryPath()));
    GameObject& panel = g.game->scene->CreateObject("DailyPuzzlePopupPanel");
    panel.SetActive(false);
    g.daily->DailyPuzzlePopupPanel = &panel;
    EXPECT_FALSE(g.daily->OnDailyPuzzleScreenPlayClicked());
    EXPECT_TRUE(panel.activeSelf());
}

// What is on the device plays without the network; the day is fixed for the run.
TEST(DailyPuzzle, TodaysFileOnTheDevicePlaysOfflineAndADownloadKeepsItsDay) {
    OnlineClock::SetNowForTests(1798070400 + 86399);  // 2026-12-24 23:59:59 UTC
    {
        test::OnlineGame g;  // offline: no request at all
        ASSERT_TRUE(WriteFileAtomic(DailyPuzzle::DialyPuzzleDirectoryPath() / "20261224.json", Fixture("cats.json")));
        g.Build();
        g.Frames(1);
        EXPECT_TRUE(g.daily->isDataExist) << "a started puzzle can be continued offline";
        EXPECT_TRUE(g.daily->OnDailyPuzzleScreenPlayClicked());
        EXPECT_TRUE(g.Sent().empty());
    }
    OnlineClock::SetNowForTests(1798070400 + 86399);
    FileServer files;  // outlives the game's server threads
    test::OnlineGame g;
    files.Serve(g);
    files.Files()["dp:20261224.json"] = Fixture("cats.json");
    g.StartOnline();
    g.daily->getJsonFile();
    OnlineClock::SetNowForTests(1798070400 + 86400);  // midnight passes while it downloads
    g.Drain();
    EXPECT_EQ(files.Asked(), std::vector<std::string>{"dp:20261224.json"});
    EXPECT_TRUE(fs::exists(DailyPuzzle::DialyPuzzleDirectoryPath() / "20261224.json"));
    EXPECT_FALSE(fs::exists(DailyPuzzle::DialyPuzzleDirectoryPath() / "20261225.json"));
    EXPECT_TRUE(g.daily->isDataExist);
}

class SpecialPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.Serve(g);
        g.server.server.Post("/api/authenticate", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"res":true,"Token":"T"})", "application/json");
        });
        g.StartOnline();
        SqlManager::insertShopData(3, "Sea Life 2", "Fish", "not base64 at all!", "S", "0", "1", "sea", "2026-01-01 00:00:00", "");
        g.packs->recallStartForRefres();
        OnlineHooks::showScreen = [this](const std::string& s) { screens.push_back(s); };
    }
    void TearDown() override { OnlineHooks::showScreen = nullptr; }
    std::string Zip(const std::vector<test::ZipEntry>& entries) {
        fs::path file = g.dir.path / "made.zip";
        EXPECT_TRUE(test::WriteZip(file, entries));
        return *ReadFile(file);
    }
    void SignIn() {
        g.signIn->LoginGPG();
        g.Drain();
        ASSERT_TRUE(SignIn::isLoggedIn);
    }
    // The fixture level cats, the first of the packs made here, was completed before.
    void CatsDoneBefore() {
        auto done = std::make_shared<LevelSaveData>(*g.game->gc->GetLevelData(0, 0, 0));
        done->completed = true;
        g.game->gc->KeepLevelSave("h-cats", done);
    }
    // A tap on the catalogue's pack, and what it sets off.
    void TapSeaLife() {
        g.packs->clickSpecialPacksBtnList("Sea Life 2", "sea", "3");
        g.Drain();
    }
    // Declared before the game so that they outlive its server's threads.
    FileServer files;
    std::vector<std::string> screens;
    test::OnlineGame g;
};

TEST_F(SpecialPackTest, ATapWhileSignedOutSignsInAndOpensNothing) {
    ASSERT_EQ(g.packs->entries.size(), 1u);
    EXPECT_FALSE(g.packs->entries[0].picture) << "a picture that does not decode leaves the entry without one";
    g.Settings().SetString("gamesServiceSignIn", "fail");
    TapSeaLife();
    EXPECT_FALSE(SignIn::isLoggedIn);
    EXPECT_TRUE(files.Asked().empty());
    EXPECT_TRUE(screens.empty());
}

TEST_F(SpecialPackTest, DownloadedUnpackedListedWithLocksAndPlayedAfresh) {
    files.Files()["sp:sealife2.zip"] = Zip({{"sealife2/", ""},
                                          {"sealife2/1.json", Fixture("cats.json")},
                                          {"sealife2/2.json", Fixture("teab.json")},
                                          {"sealife2/3.json", Fixture("one.json")},
                                          {"sealife2/bg.png", "not really a picture"},
                                          {"sealife2/colour.txt", " #FF8800\n"}});
    SignIn();
    CatsDoneBefore();

    TapSeaLife();
    EXPECT_EQ(files.Asked(), std::vector<std::string>{"sp:sealife2.zip"});
    fs::path folder = SpecialPacks::SpecialPacksDirectoryPath() / "sealife2";
    EXPECT_TRUE(fs::exists(folder / "3.json"));
    EXPECT_FALSE(fs::exists(SpecialPacks::SpecialPacksDirectoryPath() / "sealife2.zip"));
    EXPECT_EQ(screens, std::vector<std::string>{"level"});
    EXPECT_EQ(g.packs->spPckName, "2");
    ASSERT_EQ(g.packs->levelEntries.size(), 3u);
    EXPECT_TRUE(g.packs->levelEntries[0].completed);
    EXPECT_FALSE(g.packs->levelEntries[1].locked);
    EXPECT_TRUE(g.packs->levelEntries[2].locked);

    ASSERT_TRUE(g.packs->OnLevelSelected_For_SplPack(0));
    auto& level = *g.game->gc->CurrentActiveLevel();
    EXPECT_TRUE(level.levelSaveData->foundWords.empty()) << "a special-pack level starts with an empty board";
    EXPECT_TRUE(level.levelSaveData->completed) << "but stays completed";
    EXPECT_FLOAT_EQ(level.packInfo->color.r, 1.0f);
    EXPECT_EQ(level.levelData->GameLevelNumber, 1);
    // Back on the list the level after it is still open.
    ASSERT_TRUE(g.packs->specialPacks_fileProcess("sealife2"));
    EXPECT_TRUE(g.packs->levelEntries[0].completed);
    EXPECT_FALSE(g.packs->levelEntries[1].locked);

    // Opened again: played from the device, nothing downloaded.
    TapSeaLife();
    EXPECT_EQ(files.Asked().size(), 1u);
}

// Locks follow the list: a level file that does not read locks nothing behind it.
TEST_F(SpecialPackTest, AnUnreadableLevelFileLocksNothingBehindIt) {
    files.Files()["sp:sealife2.zip"] = Zip({{"sealife2/1.json", Fixture("cats.json")},
                                          {"sealife2/2.json", "{ not a level"},
                                          {"sealife2/3.json", Fixture("teab.json")},
                                          {"sealife2/4.json", Fixture("one.json")},
                                          {"sealife2/bg.png", "picture"},
                                          {"sealife2/colour.txt", "#123"}});
    SignIn();
    CatsDoneBefore();
    TapSeaLife();
    ASSERT_EQ(g.packs->levelEntries.size(), 3u);
    std::vector<int> numbers;
    for (auto& e : g.packs->levelEntries) numbers.push_back(e.number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 4})) << "the files keep their places";
    EXPECT_FALSE(g.packs->levelEntries[1].locked) << "the level listed after a completed one is open";
    EXPECT_TRUE(g.packs->levelEntries[2].locked);
}

// An archive that unpacks into a folder the game cannot open is not kept, nor is such a folder
// found later: the next tap downloads the pack again.
TEST_F(SpecialPackTest, APackThatCannotOpenIsDownloadedAgain) {
    const std::vector<std::pair<const char*, std::vector<test::ZipEntry>>> archives = {
        {"no picture", {{"sealife2/1.json", Fixture("cats.json")}, {"sealife2/c.txt", "#FF8800"}}},
        {"no colour file", {{"sealife2/1.json", Fixture("cats.json")}, {"sealife2/bg.png", "picture"}}},
        {"no readable level",
         {{"sealife2/1.json", "[]"}, {"sealife2/bg.png", "picture"}, {"sealife2/c.txt", "#FF8800"}}},
    };
    SignIn();
    size_t asked = 0;
    for (const auto& [what, entries] : archives) {
        SCOPED_TRACE(what);
        files.Files()["sp:sealife2.zip"] = Zip(entries);
        TapSeaLife();
        EXPECT_EQ(files.Asked().size(), ++asked);
        EXPECT_TRUE(fs::is_empty(SpecialPacks::SpecialPacksDirectoryPath()));
        EXPECT_TRUE(screens.empty());
    }
    // A good pack whose picture is lost later: the tap that fails to open it removes the folder.
    files.Files()["sp:sealife2.zip"] = Zip({{"sealife2/1.json", Fixture("cats.json")},
                                          {"sealife2/bg.png", "picture"},
                                          {"sealife2/c.txt", "#FF8800"}});
    TapSeaLife();
    fs::path folder = SpecialPacks::SpecialPacksDirectoryPath() / "sealife2";
    ASSERT_TRUE(fs::exists(folder / "1.json"));
    fs::remove(folder / "bg.png");
    TapSeaLife();
    EXPECT_FALSE(fs::exists(folder));
    TapSeaLife();
    EXPECT_EQ(files.Asked().size(), asked + 2);
    EXPECT_TRUE(fs::exists(folder / "bg.png"));
}

// A download that hangs until it times out says so on its entry; another pack downloads and
// opens meanwhile, and the next tap on the first tries again.
TEST_F(SpecialPackTest, AHungDownloadFailsVisiblyAndOtherPacksDownloadMeanwhile) {
    const std::vector<test::ZipEntry> fish = {{"fishpack/1.json", Fixture("cats.json")},
                                              {"fishpack/bg.png", "picture"},
                                              {"fishpack/c.txt", "#08F"}};
    files.Files()["sp:fishpack.zip"] = Zip(fish);
    files.slowFile = "sp:sealife2.zip";
    files.slow = true;
    files.Files()["sp:sealife2.zip"] = Zip({{"sealife2/1.json", Fixture("teab.json")},
                                          {"sealife2/bg.png", "picture"},
                                          {"sealife2/c.txt", "#FF8800"}});
    SignIn();
    WebRequests::Instance().SetTimeouts({1, 1});
    g.packs->clickSpecialPacksBtnList("Sea Life 2", "sea", "3");
    EXPECT_TRUE(g.packs->IsDownloading("sealife2"));
    g.packs->clickSpecialPacksBtnList("Fish Pack", "fish", "4");
    g.packs->clickSpecialPacksBtnList("Sea Life 2", "sea", "3");  // already on its way: nothing more
    g.Drain();
    fs::path dir = SpecialPacks::SpecialPacksDirectoryPath();
    EXPECT_TRUE(fs::exists(dir / "fishpack" / "1.json")) << "downloaded while the other hung";
    EXPECT_FALSE(fs::exists(dir / "sealife2"));
    EXPECT_FALSE(g.packs->IsDownloading("sealife2"));
    EXPECT_TRUE(g.packs->Progress("sealife2").failed);
    EXPECT_FALSE(g.packs->Progress("fishpack").failed);
    EXPECT_EQ(g.packs->selectedSpPackNm, "fishpack");

    files.slow = false;
    g.packs->clickSpecialPacksBtnList("Sea Life 2", "sea", "3");
    EXPECT_FALSE(g.packs->Progress("sealife2").failed) << "trying again";
    g.Drain();
    EXPECT_TRUE(fs::exists(dir / "sealife2" / "1.json"));
    EXPECT_FALSE(g.packs->Progress("sealife2").failed);
}

TEST_F(SpecialPackTest, AHostileArchiveIsRefusedAndNothingIsWritten) {
    files.Files()["sp:sealife2.zip"] = Zip({{"sealife2/1.json", Fixture("cats.json")},
                                          {"sealife2/../../../outside.txt", "pwned"}});
    SignIn();
    TapSeaLife();
    EXPECT_TRUE(fs::is_empty(SpecialPacks::SpecialPacksDirectoryPath()));
    for (auto& e : fs::recursive_directory_iterator(g.dir.path))
        EXPECT_NE(e.path().filename(), "outside.txt") << e.path();
    EXPECT_TRUE(screens.empty());
}

// Works on messages placed straight into the static list, so Build is enough and no server is
// started.
TEST(ServerMessages, StackedPopupsCloseNewestFirst) {
    test::OnlineGame g;
    g.Build();
    for (int i = 0; i < 3; ++i)
        getMsgPopup::getMsgDatas.push_back({std::to_string(i), "S", "T" + std::to_string(i), "B", "1", ""});
    getMsgPopup::getMsgDatas.push_back({"9", "L", "Level", "Tip", "1", ""});
    g.messages->GetMsgPopupTxt();
    // Only the three "S" messages open here; the "L" message waits for a level start.
    ASSERT_EQ(g.messages->OpenCount(), 3);
    EXPECT_TRUE(g.messagePanel->activeSelf());
    auto buttonOf = [](GameObject* popup) { return popup->Find("UIContainer/DismissBtn")->GetComponent<Button>(); };
    GameObject* third = g.messages->popupObject[2];
    EXPECT_EQ(third->name(), "2");
    buttonOf(third)->Press();
    EXPECT_TRUE(third->destroyed()) << "the first dismissal removes the newest";
    EXPECT_EQ(g.messages->OpenCount(), 2);
    // The remaining popups are closed from the top down, and the shared panel hides only when the
    // last one has gone.
    buttonOf(g.messages->popupObject[1])->Press();
    buttonOf(g.messages->popupObject[0])->Press();
    EXPECT_FALSE(g.messagePanel->activeSelf());

    // "L" messages come at every level start; no "P" message means nothing is touched.
    g.messages->generatePopupforLevel();
    // Each call opens another popup for the same "L" message: 0 + 1 + 1 = 2.
    g.messages->generatePopupforLevel();
    EXPECT_EQ(g.messages->OpenCount(), 2);
    g.messages->catCompeltPopUp();
    EXPECT_EQ(g.messages->OpenCount(), 2);
}

}  // namespace
}  // namespace brenvik
