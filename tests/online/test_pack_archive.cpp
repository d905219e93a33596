// Unpacking special-pack archives: a good pack lands in its folder; hostile archives are
// refused whole and write nothing anywhere.
#include <gtest/gtest.h>

#include "core/core_harness.h"
#include "online/pack_archive.h"
#include "platform/file_util.h"
#include "zip_builder.h"

namespace brenvik {
namespace {
namespace fs = std::filesystem;
using test::ZipEntry;

// Every file under root, relative, sorted.
std::vector<std::string> Tree(const fs::path& root) {
    std::vector<std::string> out;
    // The walk also yields folders, so the expected lists name "sea" and "sea/more". Its order is
    // unspecified, hence the sort.
    for (auto& e : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(PackArchive, AGoodPackIsUnpackedIntoItsFolder) {
    test::TempDir dir;
    fs::path zip = dir.path / "sea.zip";
    ASSERT_TRUE(test::WriteZip(zip, {{"sea/", ""}, {"sea/1.json", "{}"}, {"sea/bg.png", "png"},
                                     {"sea/colour.txt", "#112233"}, {"sea/more/2.json", "{}"}}));
    fs::path parent = dir.path / "spec_pac";
    fs::create_directories(parent);
    // Extract returns an empty string on success and a non-empty one when it refuses the archive.
    EXPECT_EQ(PackArchive::Extract(zip, parent, "sea"), "");
    EXPECT_EQ(Tree(parent), (std::vector<std::string>{"sea", "sea/1.json", "sea/bg.png", "sea/colour.txt",
                                                      "sea/more", "sea/more/2.json"}));
    EXPECT_EQ(ReadFile(parent / "sea/colour.txt"), "#112233");
}

// Each case breaks one rule, and some begin with a valid entry, so a refusal must also leave
// nothing of the entries before the bad one.
TEST(PackArchive, HostileArchivesAreRefusedAndWriteNothing) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        // The total unpacked size in bytes, then the number of entries. Three entries exceed the
        // limit of 2 in one case. In the other, each file of 2048 bytes fits into 3000 but the two
        // together, 4096, do not, so sizes must be added up.
        PackArchiveLimits limits;
    };
    std::string big(2048, 'x');
    const std::vector<Case> cases = {
        {"zip-slip", {{"sea/1.json", "{}"}, {"sea/../../escaped.txt", "x"}}, {}},
        {"absolute path", {{"/tmp/brenvik-absolute.txt", "x"}}, {}},
        {"outside the pack folder", {{"sea/1.json", "{}"}, {"other/1.json", "{}"}}, {}},
        {"backslash path", {{"sea\\..\\..\\x.txt", "x"}}, {}},
        {"symbolic link", {{"sea/link", "/etc/passwd", true}}, {}},
        {"too many entries", {{"sea/1", "a"}, {"sea/2", "b"}, {"sea/3", "c"}}, {64ull << 20, 2}},
        {"unpacks too large", {{"sea/a", big}, {"sea/b", big}}, {3000, 10000}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        fs::path zip = dir.path / "sea.zip";
        ASSERT_TRUE(test::WriteZip(zip, c.entries)) << c.what;
        // The target lies two folders deep, so a path that climbs out of it still ends inside the
        // temporary folder: "sea/../../escaped.txt" would land in "data".
        fs::path parent = dir.path / "data" / "spec_pac";
        fs::create_directories(parent);
        EXPECT_NE(PackArchive::Extract(zip, parent, "sea", c.limits), "") << c.what;
        EXPECT_TRUE(fs::is_empty(parent)) << c.what;
        EXPECT_FALSE(fs::exists(dir.path / "escaped.txt")) << c.what;
        EXPECT_FALSE(fs::exists(dir.path / "data" / "escaped.txt")) << c.what;
    }
    EXPECT_FALSE(fs::exists("/tmp/brenvik-absolute.txt"));

    test::TempDir dir;
    fs::path notZip = dir.path / "sea.zip";
    // The text starts with the letters "PK" like a real zip file but has no archive structure, so
    // looking at the first two bytes is not enough.
    ASSERT_TRUE(WriteFileAtomic(notZip, "PK but not really"));
    EXPECT_NE(PackArchive::Extract(notZip, dir.path, "sea"), "");
    // The archive itself lies in the target folder here, so the check is for the missing pack
    // folder and not for an empty target.
    EXPECT_FALSE(fs::exists(dir.path / "sea"));
}

}  // namespace
}  // namespace brenvik
