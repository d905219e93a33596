// A credential blob read back: split at the ".", both halves from hexadecimal, decrypted with
// the key. Anything else is a CryptoError, never a crash; a blob that reads is sealed again
// into one that reads back to the same text.
// seeds: tests/fixtures/fuzz_seeds/credential
#include "fuzz_support.h"
#include "online/credential.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // The key the seeds were made with.
    static const std::string key = "0123456789abcdefghijklmnopqrstuv";
    const std::string text(fuzz::Text(data, size));
    try {
        std::string plain = Helper::ReadCredential(text, key);
        if (!plain.empty()) FUZZ_REQUIRE(Helper::ReadCredential(Helper::MakeCredential(plain, key), key) == plain);
    } catch (const CryptoError&) {
    }
    try {
        FUZZ_REQUIRE(Helper::hexToByte(text).size() * 2 == text.size());
    } catch (const CryptoError&) {
    }
    return 0;
}
