/*
 * Checks that a credential text survives encryption and decryption, and that damaged input is
 * refused. A blob is the cipher text in uppercase hexadecimal, a dot, then the IV. The tests cut
 * and alter blobs at fixed positions, which works because a 16-byte text always gives the same
 * layout.
 */
#include <gtest/gtest.h>

#include "crypto.h"

namespace brenvik::server {
namespace {

const std::string kKey = "0123456789abcdefghijklmnopqrstuv";

TEST(CredentialBlob, RoundTripsWithAFreshIvEachTime) {
    std::string a = EncryptBlob("player-7:player-7aSECRET", kKey);
    std::string b = EncryptBlob("player-7:player-7aSECRET", kKey);
    EXPECT_NE(a, b);
    EXPECT_EQ(DecryptBlob(a, kKey), "player-7:player-7aSECRET");
    EXPECT_EQ(DecryptBlob(b, kKey), "player-7:player-7aSECRET");
    // Uppercase hexadecimal, the IV last.
    EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF."), std::string::npos);
    EXPECT_EQ(a.size() - a.find('.') - 1, 32u);
}

// 16 bytes of text plus a full block of padding make 32 bytes, or 64 digits; with the dot and the
// 32 digits of the IV that is 97.
TEST(CredentialBlob, SixteenBytesGainAFullPaddingBlock) {
    std::string blob = EncryptBlob("dp:20261224.json", kKey);  // exactly 16 bytes
    EXPECT_EQ(blob.size(), 97u);
    EXPECT_EQ(blob.find('.'), 64u);
}

TEST(CredentialBlob, NonAsciiPlaintextSurvives) {
    std::string text = "sp:\xc3\xa5rstider.zip";
    EXPECT_EQ(DecryptBlob(EncryptBlob(text, kKey), kKey), text);
}

TEST(CredentialBlob, RefusesWhatDoesNotDecrypt) {
    std::string good = EncryptBlob("dp:20261224.json", kKey);
    std::string flipped = good;
    flipped[40] = flipped[40] == 'A' ? 'B' : 'A';  // last cipher block: padding breaks
    const std::string otherKey = "vutsrqponmlkjihgfedcba9876543210";
    // The offsets follow from that layout: the dot is at 64 and the IV starts at 65. "partial
    // block" keeps 30 digits, or 15 bytes, one short of a block.
    const struct {
        const char* why;
        std::string blob;
        std::string key;
    } cases[] = {
        {"wrong key", good, otherKey},
        {"tampered last block", flipped, kKey},
        {"no dot", good.substr(0, 64) + good.substr(65), kKey},
        {"odd hex", good.substr(1), kKey},
        {"not hex", "ZZ" + good.substr(2), kKey},
        {"short iv", good.substr(0, good.size() - 2), kKey},
        {"empty cipher", "." + good.substr(65), kKey},
        {"partial block", good.substr(0, 30) + good.substr(64), kKey},
        {"empty", "", kKey},
        {"short key", good, "short"},
    };
    for (const auto& c : cases) {
        auto plain = DecryptBlob(c.blob, c.key);
        // A wrong key or a garbled last block can, once in about 256 tries (the IV is random),
        // leave valid padding; neither ever gives the plaintext back.
        EXPECT_NE(plain, std::optional<std::string>("dp:20261224.json")) << c.why;
        const std::string why = c.why;
        if (why != "wrong key" && why != "tampered last block") {
            EXPECT_FALSE(plain) << c.why;
        }
    }
}

TEST(CredentialBlob, EncryptRefusesMissingArguments) {
    // Missing arguments throw here, whereas DecryptBlob answers bad input with an empty optional.
    EXPECT_THROW(EncryptBlob("", kKey), std::invalid_argument);
    EXPECT_THROW(EncryptBlob("x", "short"), std::invalid_argument);
}

}  // namespace
}  // namespace brenvik::server
