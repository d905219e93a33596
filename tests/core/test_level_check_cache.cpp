// The start-up check's verdicts kept between starts: an unchanged start reads no level file
// and builds the same catalogue; whatever changed is read and checked again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "core/catalogue.h"
#include "platform/file_util.h"
#include "platform/log.h"

namespace brenvik::test {
namespace {
namespace fs = std::filesystem;

std::string Level(const std::string& id, const std::string& word = "act") {
    return R"({"id": ")" + id + R"(", "type": 0, "letters": ")" + word + R"(", "rowCount": 1, "colCount": )" +
           std::to_string(word.size()) + R"(, "words": [{"word": ")" + word +
           R"(", "vertical": false, "rowIndex": 0, "colIndex": 0}]})";
}

// A content folder of level files and one category listing them, started as the game does.
struct Content {
    // Writes levels/ID.json, a playable level of that id, for each of ids.
    explicit Content(std::initializer_list<const char*> ids) : quietFrom(Log::SetMinimumLevel(LogLevel::Error)) {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("brenvik-level-checks-" + std::to_string(rd()));
        fs::create_directories(dir / "levels");
        for (const char* id : ids) Write(std::string(id) + ".json", Level(id));
    }
    // The level goes back, or later tests in the same process that read the log see nothing.
    ~Content() {
        fs::remove_all(dir);
        Log::SetMinimumLevel(quietFrom);
    }
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(WriteFileAtomic(dir / "levels" / name, text));
    }
    // Builds the catalogue from files; returns the ids in order. reads counts the files read.
    std::vector<std::string> Start(const std::vector<std::string>& files, const std::string& version = "1") {
        std::vector<PackInfo> packs(1);
        packs[0].categoryInfos.resize(1);
        for (const std::string& f : files) packs[0].categoryInfos[0].levelFiles.push_back("levels/" + f);
        reads = 0;
        AssetRoots roots{dir};
        auto read = std::make_shared<const LevelFileReader>([this, roots](const std::string& p) {
            ++reads;
            return ReadAsset(roots, p);
        });
        LevelCheckCache checks(dir / "cache" / "level-checks.txt", roots, version);
        CreateCategoryLevelDatas(packs, read, &checks);
        std::vector<std::string> ids;
        for (LevelData& l : packs[0].categoryInfos[0].LevelDatas) {
            EXPECT_EQ(l.CategoryLevelNumber, static_cast<int>(ids.size()) + 1);
            ids.push_back(l.Id());  // a level taken on a kept verdict reads its file here
        }
        readsAtStart = reads - static_cast<int>(ids.size());
        return ids;
    }
    fs::path dir;
    int reads = 0;
    int readsAtStart = 0;  // files read by the start itself, not by the levels' first use
    LogLevel quietFrom;  // the log level before this content quieted it
};

TEST(LevelCheckCache, AnUnchangedStartReadsNoLevelFileAndBuildsTheSameCatalogue) {
    Content c({"a", "b"});
    c.Write("bad.json", "{not json");
    const std::vector<std::string> files{"a.json", "bad.json", "b.json"};
    EXPECT_EQ(c.Start(files), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.readsAtStart, 3);
    EXPECT_EQ(c.Start(files), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.readsAtStart, 1);  // only the unplayable file, whose verdict is not kept
    // Another version of the game checks by its own rules: everything is read again.
    EXPECT_EQ(c.Start(files, "2"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.readsAtStart, 3);
}

TEST(LevelCheckCache, AChangedMissingOrDamagedFileIsCheckedAgain) {
    Content c({"a", "b", "c"});
    const std::vector<std::string> files{"a.json", "b.json", "c.json"};
    c.Start(files);

    // b now has c's id (same size, so only its time tells), a is gone, c cannot be played.
    c.Write("b.json", Level("c"));
    const fs::path b = c.dir / "levels" / "b.json";
    fs::last_write_time(b, fs::last_write_time(b) + std::chrono::seconds(2));
    fs::remove(c.dir / "levels" / "a.json");
    c.Write("c.json", Level("c", "a1"));
    EXPECT_EQ(c.Start(files), (std::vector<std::string>{"c"}));  // the new b; c is left out
    EXPECT_EQ(c.readsAtStart, 3);

    // A damaged record is an empty one.
    c.Write("c.json", Level("d"));
    const std::vector<std::string> left{"b.json", "c.json"};
    c.Start(left);
    std::string record = ReadFile(c.dir / "cache" / "level-checks.txt").value();
    ASSERT_TRUE(WriteFileAtomic(c.dir / "cache" / "level-checks.txt", record.substr(0, record.size() / 2) + "x\t\n"));
    EXPECT_EQ(c.Start(left), (std::vector<std::string>{"c", "d"}));
    EXPECT_GE(c.readsAtStart, 1);
    EXPECT_EQ(c.Start(left), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(c.readsAtStart, 0);
}

TEST(LevelCheckCache, KeptIdsStillFindTwoFilesSharingOne) {
    Content c({"a", "b"});
    c.Start({"a.json", "b.json"});
    c.Write("dup.json", Level("a", "tac"));
    // dup is new and read; a is taken on its kept verdict; they share an id, so dup is left out.
    EXPECT_EQ(c.Start({"a.json", "dup.json", "b.json"}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.readsAtStart, 1);
}

}  // namespace
}  // namespace brenvik::test
