// Credential blobs, the catalogue store, pack folder names and colours.
#include <gtest/gtest.h>

#include "core/core_harness.h"
#include "online/credential.h"
#include "online/downloadable_packs.h"
#include "online/sql_manager.h"
#include "platform/app_paths.h"

namespace brenvik {
namespace {

const std::string kKey = "0123456789abcdefghijklmnopqrstuv";  // 32 characters

// Both blobs hold the same text under the same key, so only the IV can make them differ, and each
// must still decrypt by itself.
TEST(Credential, FreshIvEachTimeAndTheExactBlobForm) {
    std::string a = Helper::MakeCredential("dp:20261224.json", kKey);
    std::string b = Helper::MakeCredential("dp:20261224.json", kKey);
    EXPECT_NE(a, b);
    EXPECT_EQ(Helper::ReadCredential(a, kKey), "dp:20261224.json");
    EXPECT_EQ(Helper::ReadCredential(b, kKey), "dp:20261224.json");
    // 16 bytes of plaintext gain a whole block of padding: 32 cipher bytes, 16 IV bytes.
    ASSERT_EQ(std::string("dp:20261224.json").size(), 16u);
    // Each byte takes two hexadecimal digits: 32 cipher bytes give 64, the dot follows at index
    // 64, and 16 IV bytes give 32 more, so 64 + 1 + 32 = 97.
    ASSERT_EQ(a.size(), 97u);
    EXPECT_EQ(a[64], '.');
    EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF."), std::string::npos) << "upper-case hexadecimal";

    // A wrong key almost always leaves bad padding, but about one blob in 256 decrypts to noise
    // with valid padding: what matters is that the plaintext never comes back.
    try {
        EXPECT_NE(Helper::ReadCredential(a, "another key of thirty-two chars!"), "dp:20261224.json");
    } catch (const CryptoError&) {
    }
    // Without a dot the blob cannot be split into cipher text and IV. Below it, three digits do
    // not make whole bytes.
    EXPECT_THROW(Helper::ReadCredential("nodot", kKey), CryptoError);
    EXPECT_THROW(Helper::hexToByte("ABC"), CryptoError);
    // Lower-case digits are accepted here although the blobs are written in upper case.
    EXPECT_EQ(Helper::hexToByte("00ff10"), (Bytes{0x00, 0xff, 0x10}));
    // A plain try is used instead of EXPECT_THROW because the message must name the argument that
    // was empty.
    try {
        Helper::EncryptStringToBytes("", Bytes(32), Bytes(16));
        FAIL();
    } catch (const CryptoError& e) {
        EXPECT_NE(std::string(e.what()).find("plainText"), std::string::npos);
    }
    // The player id appears twice: "P1", a colon, "P1" again, the letter "a", then the second
    // argument "xY9z0q".
    EXPECT_EQ(Helper::SignInPlaintext("P1", "xY9z0q"), "P1:P1axY9z0q");
}

// Each test gets a new folder and so an empty table. A failed ASSERT in SetUp keeps the test body
// from running.
class CatalogueStore : public ::testing::Test {
protected:
    void SetUp() override {
        AppPaths::SetDataDir(dir.path);
        ASSERT_TRUE(SqlManager::CreateTable());
    }
    void TearDown() override { AppPaths::SetDataDir({}); }
    test::TempDir dir;
};

TEST_F(CatalogueStore, RowsAreKeptVerbatimListedByTypeAndTheNewestTimeIsTheMark) {
    EXPECT_EQ(SqlManager::getUpdtTime(), "");
    ASSERT_TRUE(SqlManager::insertShopData(7, "Bob's Pack", "it's '; DROP TABLE shop_db_table; --", "iVBOR",
                                           "S", "0", "1", "st", "2026-01-02 03:04:05", "2026-12-24 10:00:00"));
    ASSERT_TRUE(SqlManager::insertShopData(8, "Coins", "", "", "C", "1", "100", "st", "2026-05-01 00:00:00", "x"));
    ASSERT_TRUE(SqlManager::insertShopData(7, "Bob's Pack", "again", "", "S", "0", "1", "st",
                                           "2026-03-01 00:00:00", "y"));
    // The row added last is from March and the "C" row from May, so the mark is the greatest time
    // over all types, not the time of the latest insert.
    EXPECT_EQ(SqlManager::getUpdtTime(), "2026-05-01 00:00:00");
    EXPECT_EQ(SqlManager::maxDate, "2026-05-01 00:00:00");
    auto packs = SqlManager::getSqlDataSpecialPacksList();
    ASSERT_EQ(packs.size(), 2u) << "the same item twice is stored twice; other types are not listed";
    EXPECT_EQ(packs[0]._itemId, "7");
    EXPECT_EQ(packs[0]._itemName, "Bob's Pack");
    EXPECT_EQ(packs[0]._itemDecs, "it's '; DROP TABLE shop_db_table; --");
    EXPECT_EQ(packs[0]._insTime, "2026-01-02 03:04:05");
    EXPECT_EQ(packs[1]._itemDecs, "again");
}

// A folder name is the pack name in lower case without its spaces; digits, "_" and "-" stay. Names
// with path separators, a leading dot, other punctuation or nothing but spaces give no folder at
// all, so they never become part of a path.
TEST(SpecialPackNames, FolderAndShortNames) {
    struct Case {
        const char* name;
        const char* folder;  // nullptr: refused
    };
    const Case cases[] = {
        {"Animal Kingdom 2", "animalkingdom2"},
        {"  Sea Life  ", "sealife"},
        {"Fjord_Pack-3", "fjord_pack-3"},
        {"../../etc", nullptr},
        {"a/b", nullptr},
        {"..", nullptr},
        {".hidden", nullptr},
        {"   ", nullptr},
        {"back\\slash", nullptr},
        {"semi;colon", nullptr},
    };
    for (const Case& c : cases) {
        auto folder = SpecialPacks::FolderName(c.name);
        // A refusal where a folder was expected is compared as "<refused>", so it shows up as an
        // ordinary failure instead of reading an empty optional.
        if (c.folder)
            EXPECT_EQ(folder.value_or("<refused>"), c.folder) << c.name;
        else
            EXPECT_FALSE(folder) << c.name << " gave " << *folder;
    }
    // The short name is the last character, not the last byte: "é" is the two bytes C3 A9, and
    // taking one byte would leave invalid text.
    EXPECT_EQ(SpecialPacks::ShortName("animalkingdom2"), "2");
    EXPECT_EQ(SpecialPacks::ShortName("caf\xc3\xa9"), "\xc3\xa9") << "a whole UTF-8 character";
}

TEST(SpecialPackColour, TrimmedHtmlColourOrGreen) {
    Color c = SpecialPacks::ParseColour(" #FF8800\n");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // 0x88 is 136, and 136 / 255 is about 0.533.
    EXPECT_NEAR(c.g, 0x88 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    // In turn: empty, no "#", four digits instead of six, digits that are not hexadecimal, and a
    // colour name. Each falls back to opaque green.
    for (const char* bad : {"", "FF8800", "#FF88", "#GG8800", "red"}) {
        Color g = SpecialPacks::ParseColour(bad);
        EXPECT_EQ(g.r, 0.0f) << bad;
        EXPECT_EQ(g.g, 1.0f) << bad;
        EXPECT_EQ(g.b, 0.0f) << bad;
        EXPECT_EQ(g.a, 1.0f) << bad;
    }
}

}  // namespace
}  // namespace brenvik
