// Credential blobs, the catalogue store, pack folder names and colours.
#include <gtest/gtest.h>

#include <functional>

#include "core/core_harness.h"
#include "online/credential.h"
#include "online/downloadable_packs.h"
#include "online/sql_manager.h"
#include "platform/app_paths.h"
#include "platform/file_util.h"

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
        {"Fruit & Veg!", nullptr},
        {"Caf\xc3\xa9 Life", "caf\xc3\xa9life"},
    };
    for (const Case& c : cases) {
        auto folder = SpecialPacks::FolderName(c.name);
        if (c.folder)
            EXPECT_EQ(folder.value_or("<refused>"), c.folder) << c.name;
        else
            EXPECT_FALSE(folder) << c.name << " gave " << *folder;
    }
    EXPECT_EQ(SpecialPacks::ShortName("animalkingdom2"), "2");
    EXPECT_EQ(SpecialPacks::ShortName("caf\xc3\xa9"), "\xc3\xa9") << "a whole UTF-8 character";
}

TEST(SpecialPackColour, TrimmedHtmlColourOrGreen) {
    const Color green{0, 1, 0, 1};
    struct Case {
        const char* text;
        Color colour;
    };
    const Case cases[] = {
        {" #FF8800\n", {1, 0x88 / 255.0f, 0, 1}},
        {"#f80", {1, 0x88 / 255.0f, 0, 1}},
        {"#FF880080\r\n", {1, 0x88 / 255.0f, 0, 0x80 / 255.0f}},
        {"", green},
        {"FF8800", green},
        {"#FF88", green},
        {"#FF8800F", green},
        {"#GG8800", green},
        {"#F8G", green},
        {"red", green},
    };
    for (const Case& c : cases) {
        Color got = SpecialPacks::ParseColour(c.text);
        EXPECT_NEAR(got.r, c.colour.r, 1e-6) << c.text;
        EXPECT_NEAR(got.g, c.colour.g, 1e-6) << c.text;
        EXPECT_NEAR(got.b, c.colour.b, 1e-6) << c.text;
        EXPECT_NEAR(got.a, c.colour.a, 1e-6) << c.text;
    }
}

// The catalogue is a cache of the server's: a file that is not a sound database is set aside
// and made again, so packs list again and the next answer refills it.
TEST_F(CatalogueStore, ADamagedFileIsSetAsideAndMadeAgain) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const Case cases[] = {
        {"not a database", [](const std::filesystem::path& p) { WriteFileAtomic(p, std::string(4096, 'x')); }},
        {"pages overwritten",
         [](const std::filesystem::path& p) {
             std::string bytes = *ReadFile(p);
             ASSERT_GT(bytes.size(), 4096u);
             for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
             WriteFileAtomic(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SqlManager::insertShopData(7, "Sea", "", "", "S", "0", "1", "st", "2026-01-02 03:04:05", ""));
        c.damage(SqlManager::DatabasePath());
        ASSERT_TRUE(SqlManager::CreateTable());
        EXPECT_EQ(SqlManager::getUpdtTime(), "") << "an empty catalogue asks for every row";
        EXPECT_TRUE(std::filesystem::exists(SqlManager::DatabasePath().string() + ".damaged"));
        ASSERT_TRUE(SqlManager::insertShopData(9, "Fish", "", "", "S", "0", "1", "st", "2026-02-02 00:00:00", ""));
        ASSERT_EQ(SqlManager::getSqlDataSpecialPacksList().size(), 1u);
    }
}

}  // namespace
}  // namespace brenvik
